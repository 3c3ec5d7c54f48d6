import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Food

// Edits one nutrient of the food open on the detail page: the value and how much of it
// is left today, a number field, and Revert and Done while the field has the keyboard.
Item {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: vm.title
    required property var macroVal
    required property color color
    required property string macroLabel
    required property int currentVal
    required property string imageName
    required property real outOf
    required property var pathModel
    // Haptics, analytics, the scheduler and the clock, from the composition root.
    required property var environment

    readonly property FixMacroViewModel viewModel: vm

    FixMacroViewModel {
        id: vm
        environment: page.environment
        macroVal: page.macroVal
        macroLabel: page.macroLabel
        outOf: page.outOf
    }

    function close() {
        if (page.pathModel)
            page.pathModel.popTop()
    }

    // Each showing: the field holds the bound value and has the keyboard.
    Component.onCompleted: appear()
    StackView.onActivated: appear()
    function appear() {
        vm.appear()
        field.forceActiveFocus()
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: bar.visible ? bar.height : 0
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 30
            width: page.width - 60
            topPadding: 12
            spacing: 0

            RoundBackButton {
                objectName: "backButton"
                onClicked: page.close()
            }
            Item { width: 1; height: 50 }
            Text {
                objectName: "title"
                width: parent.width
                text: vm.title
                wrapMode: Text.Wrap
                font.family: Fonts.family
                font.pixelSize: Fonts.title1
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 1; height: 50 }

            Rectangle {
                width: parent.width
                height: summary.implicitHeight + 30
                radius: 16
                color: "white"
                border.width: 1
                border.color: Colors.borderColor
                Row {
                    id: summary
                    x: 15
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 15
                    // The nutrient's badge: a half ring in its colour around its icon.
                    Item {
                        width: 60
                        height: 60
                        CircularProgressView {
                            anchors.fill: parent
                            progress: 0.5
                            thickness: 4
                            color: page.color
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 25
                            height: 25
                            radius: 12.5
                            color: Colors.inactiveColor
                            Image {
                                anchors.centerIn: parent
                                width: 15
                                height: 15
                                source: ImageAssets.url(page.imageName)
                                sourceSize: Qt.size(30, 30)
                            }
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        Text {
                            objectName: "valueLine"
                            text: vm.valueLine
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            font.family: Fonts.family
                            font.pixelSize: Fonts.subheadline
                            font.bold: true
                            color: Colors.primaryColor
                        }
                        Text {
                            objectName: "outOfLine"
                            text: vm.outOfLine
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            font.family: Fonts.family
                            font.pixelSize: Fonts.subheadline
                            color: Colors.darkerGrayText
                        }
                    }
                }
            }
            Item { width: 1; height: 30 }

            Text {
                text: page.macroLabel
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                color: Colors.grayedTextColor
            }
            Item { width: 1; height: 6 }
            FoodField {
                id: field
                objectName: "valueField"
                width: parent.width
                Accessible.name: page.macroLabel
                inputMethodHints: Qt.ImhDigitsOnly
                text: vm.text
                onTextEdited: vm.text = text
                onAccepted: doneButton.clicked()
            }
            Text {
                objectName: "errorText"
                visible: vm.errorText.length > 0
                width: parent.width
                topPadding: 8
                wrapMode: Text.Wrap
                text: vm.errorText
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: Colors.accentRed
            }
        }
    }

    // Revert and Done, shown while the field has the keyboard.
    Rectangle {
        id: bar
        visible: field.activeFocus || revertButton.activeFocus || doneButton.activeFocus
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 85
        color: "white"
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 0.5; color: Colors.fixedButtonTopBorder }
        FoodButton {
            id: revertButton
            objectName: "revertButton"
            Accessible.name: "Revert"
            x: 30
            anchors.verticalCenter: parent.verticalCenter
            width: (bar.width - 60 - 16) / 2
            height: 50
            ringRadius: 27
            onClicked: vm.revert()
            Rectangle {
                width: parent.width; height: 50; radius: 25
                color: "white"; border.width: 1; border.color: "black"
                Text { anchors.centerIn: parent; text: "Revert"; color: Colors.primaryColor; font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.DemiBold }
            }
        }
        FoodButton {
            id: doneButton
            objectName: "doneButton"
            Accessible.name: "Done"
            anchors.right: parent.right
            anchors.rightMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            width: revertButton.width
            height: 50
            ringRadius: 27
            onClicked: {
                if (vm.done())
                    page.close()
            }
            Rectangle {
                width: parent.width; height: 50; radius: 25
                color: "black"
                Text { anchors.centerIn: parent; text: "Done"; color: "white"; font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.DemiBold }
            }
        }
    }
}
