import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// The four daily nutrition goals, typed by hand and saved with "Done" (or put back with
// "Revert"), or generated again from a short questionnaire.
Rectangle {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title

    required property var link
    required property var services
    required property var environment
    required property var pathModel
    required property var dismissAction

    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    AdjustGoalsViewModel {
        id: vm
        services: page.services
        environment: page.environment
        // Said to a screen reader without moving the keyboard.
        onSaved: if (page.pathModel) page.pathModel.say(qsTr("Goals saved"))
        // A refusal is said in the words the page shows, so a reader never waits for "saved".
        onNotSaved: words => { if (page.pathModel) page.pathModel.say(words) }
        // Done (or a regeneration) ends the editing: the bar goes, and the keyboard that was
        // on it goes back to the box last edited, so the next Tab goes on from there. A box
        // still being typed in (Done clicked, or pressed by a reader) keeps the keyboard, as
        // the key leaves it, and shows the goal stored in place of what was typed.
        onFocusChanged: {
            if (vm.focus !== AdjustGoalsViewModel.None)
                return
            if (goalsBar.hasFocus && page.lastBox)
                page.lastBox.field.forceActiveFocus(InputMode.keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
            else if (page.lastBox && page.lastBox.field.activeFocus)
                page.lastBox.showStored()
        }
    }
    // The goal box being edited, or last edited: typed in, or clicked.
    property Item lastBox: null
    readonly property AdjustGoalsViewModel viewModel: vm

    readonly property var rows: [
        { which: AdjustGoalsViewModel.Calories, label: qsTr("Calorie goal"), image: "Calorie", color: Colors.primaryColor },
        { which: AdjustGoalsViewModel.Protein, label: qsTr("Protein goal"), image: "Protein", color: Colors.proteinColor },
        { which: AdjustGoalsViewModel.Carbs, label: qsTr("Carb goal"), image: "Carbs", color: Colors.carbsColor },
        { which: AdjustGoalsViewModel.Fats, label: qsTr("Fat goal"), image: "Fat", color: Colors.fatColor }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            id: topBar
            Layout.fillWidth: true
            title: qsTr("Adjust Goals")
            dismissAction: page.dismissAction
        }

        Flickable {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: content.implicitHeight + 100
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: content
                width: scroll.width
                spacing: 20

                Text {
                    Layout.leftMargin: 25
                    Layout.rightMargin: 25
                    Layout.topMargin: 8
                    text: qsTr("Adjust goals")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.largeTitle
                    font.bold: true
                    color: "black"
                    // The header above already reads the page's title as its heading: a
                    // screen reader does not meet the same words twice.
                    Accessible.ignored: true
                }

                Item { Layout.preferredHeight: 15 - 20 }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 25
                    Layout.rightMargin: 25
                    spacing: 30

                    Repeater {
                        model: page.rows
                        RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 15
                            AdjustGoalsCircular {
                                color: parent.modelData.color
                                imageName: parent.modelData.image
                            }
                            NumberBox {
                                id: box
                                objectName: "goalBox" + parent.modelData.which
                                Layout.fillWidth: true
                                label: parent.modelData.label
                                text: vm.goalTexts[parent.modelData.which]
                                // Typing in a box, or a click on it, makes it the box being
                                // edited, with "Revert" and "Done"; Tab passing through does not.
                                // It is also the box Done gives the keyboard back to; Tab
                                // passing through leaves that where it was.
                                onEdited: t => {
                                    page.lastBox = box
                                    vm.focus = parent.modelData.which
                                    vm.setGoalText(parent.modelData.which, t)
                                }
                                onFocusGained: {
                                    if (InputMode.keyboard)
                                        return
                                    page.lastBox = box
                                    vm.focus = parent.modelData.which
                                }
                            }
                        }
                    }

                    TapButton {
                        id: autoButton
                        objectName: "autoGenerateButton"
                        Layout.fillWidth: true
                        text: qsTr("Auto Generate Goals")
                        enabled: !vm.autoGenerateLoading
                        focusRadius: 30
                        onClicked: vm.autoGenerate()
                        Rectangle {
                            width: autoButton.availableWidth
                            height: 56
                            radius: 28
                            color: "white"
                            border.width: 1
                            border.color: "black"
                            Text {
                                anchors.centerIn: parent
                                visible: !vm.autoGenerateLoading
                                text: qsTr("Auto Generate Goals")
                                font.family: Fonts.family
                                font.pixelSize: Fonts.body
                                font.bold: true
                                color: "black"
                            }
                            ActivitySpinner {
                                anchors.centerIn: parent
                                visible: vm.autoGenerateLoading
                            }
                        }
                    }
                }
            }
        }
    }

    // Why the goals were not saved (a goal below 1, a full disk), over the page just above
    // where Done was pressed; the boxes keep what was typed.
    Rectangle {
        objectName: "goalsError"
        visible: vm.errorMessage !== ""
        anchors.bottom: goalsBar.visible ? goalsBar.top : parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 50
        height: goalsErrorText.implicitHeight + 20
        radius: 12
        color: Colors.accentRed
        // Said as a notice as Done was refused; read here as text.
        Accessible.role: Accessible.StaticText
        Accessible.name: vm.errorMessage
        Text {
            id: goalsErrorText
            anchors.centerIn: parent
            width: parent.width - 24
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: vm.errorMessage
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
        }
    }

    DoneBar {
        id: goalsBar
        objectName: "goalsBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        showRevert: true
        visible: opacity > 0
        opacity: vm.focus !== AdjustGoalsViewModel.None ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Linear } }
        onDone: vm.done()
        onRevert: vm.revert()
    }

    // The questionnaire, full screen over the page.
    Loader {
        anchors.fill: parent
        active: vm.showDataInputSteps
        sourceComponent: DataCollectionForAutoGeneratePlanView {
            services: page.services
            environment: page.environment
            onSubmitted: questionnaire => vm.handleAnswers(questionnaire)
            onClosed: vm.showDataInputSteps = false
        }
    }
}
