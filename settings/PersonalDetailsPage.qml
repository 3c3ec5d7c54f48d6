import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// The stored body profile: the goal weight in its own card, then current weight, height,
// date of birth and gender. Each value opens its edit page, whose choice this page's
// model saves.
// A scope: the stack's focus on the page as it comes back on top keeps the row that opened
// the page above, so a reader hears that row once, not the page in between.
FocusScope {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title

    required property var link
    required property var services
    required property var environment
    required property var pathModel
    required property var dismissAction

    implicitWidth: 390
    implicitHeight: 844

    Rectangle { anchors.fill: parent; color: "white" }

    PersonalDetailsViewModel {
        id: vm
        services: page.services
        environment: page.environment
        // A birthday or gender refused as its page closes, wherever the keyboard lands.
        onNotSaved: words => { if (page.pathModel) page.pathModel.say(words) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            id: topBar
            Layout.fillWidth: true
            title: qsTr("Personal Details")
            dismissAction: page.dismissAction
        }

        Item { Layout.preferredHeight: 35 }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 25
            Layout.rightMargin: 25
            implicitHeight: goalRow.implicitHeight + 32
            radius: 15
            color: "transparent"
            border.width: 1
            border.color: Colors.borderColor

            RowLayout {
                id: goalRow
                anchors.fill: parent
                anchors.margins: 16
                Column {
                    spacing: 5
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("Goal Weight") + ": " + vm.goalText
                    Text {
                        text: qsTr("Goal Weight")
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        color: Colors.primaryColor
                    }
                    Text {
                        text: vm.goalText
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        font.bold: true
                        color: Colors.primaryColor
                    }
                }
                Item { Layout.fillWidth: true }
                TapButton {
                    objectName: "changeGoalButton"
                    // Says the goal it changes, as the rows below say their values: the
                    // goal's own text beside it is not a stop of its own.
                    text: qsTr("Change Goal") + ": " + vm.goalText
                    focusRadius: 14
                    onClicked: page.pathModel.append(vm.goalLink())
                    Rectangle {
                        width: changeText.implicitWidth + 32
                        height: changeText.implicitHeight + 12
                        radius: 20
                        color: "black"
                        Text {
                            id: changeText
                            anchors.centerIn: parent
                            text: qsTr("Change Goal")
                            font.family: Fonts.family
                            font.pixelSize: 12
                            color: "white"
                        }
                    }
                }
            }
        }

        Item { Layout.preferredHeight: 20 }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 25
            Layout.rightMargin: 25
            implicitHeight: rows.implicitHeight + 40
            radius: 25
            color: "transparent"
            border.width: 1
            border.color: Colors.borderColor

            ColumnLayout {
                id: rows
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                anchors.topMargin: 20
                spacing: 16

                DetailRow {
                    objectName: "weightRow"
                    Layout.fillWidth: true
                    label: qsTr("Current weight")
                    value: vm.weightText
                    path: vm.heightWeightLink()
                    pathModel: page.pathModel
                }
                RowDivider {}
                DetailRow {
                    objectName: "heightRow"
                    Layout.fillWidth: true
                    label: qsTr("Height")
                    value: vm.heightText
                    path: vm.heightWeightLink()
                    pathModel: page.pathModel
                }
                RowDivider {}
                DetailRow {
                    objectName: "birthdayRow"
                    Layout.fillWidth: true
                    label: qsTr("Date of birth")
                    value: vm.birthdayText
                    path: vm.birthdayLink()
                    pathModel: page.pathModel
                }
                RowDivider {}
                DetailRow {
                    objectName: "genderRow"
                    Layout.fillWidth: true
                    label: qsTr("Gender")
                    value: vm.genderText
                    path: vm.genderLink()
                    pathModel: page.pathModel
                }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // The reason the last change could not be kept; nothing of that save was written. Said
    // as a notice as it was refused (by the page that closed, or below); read here as text.
    Rectangle {
        objectName: "weightSaveError"
        visible: vm.saveError.length > 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 50
        height: saveErrorText.implicitHeight + 20
        radius: 12
        color: Colors.accentRed
        Accessible.role: Accessible.StaticText
        Accessible.name: saveErrorText.text
        Text {
            id: saveErrorText
            anchors.centerIn: parent
            width: parent.width - 24
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Not saved: %1").arg(vm.saveError)
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
        }
    }
}
