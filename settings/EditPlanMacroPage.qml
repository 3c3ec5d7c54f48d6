import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// Edits one figure of the plan: the stored figure on a card, the number field with the
// keyboard up at once, "Revert" and "Done" while the field is being edited.
Rectangle {
    id: page

    required property var link
    required property var services
    required property var environment
    required property var pathModel
    required property var dismissAction

    // A dialog over what opened it, under its title ("Edit Carbs Goal").
    Accessible.role: Accessible.Dialog
    Accessible.name: vm.title
    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    EditPlanMacroViewModel {
        id: vm
        services: page.services
        environment: page.environment
        link: page.link
    }
    readonly property EditPlanMacroViewModel viewModel: vm

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        spacing: 0

        TapButton {
            objectName: "backButton"
            Layout.topMargin: 8
            text: qsTr("Back")
            focusRadius: 24
            onClicked: page.dismissAction()
            Rectangle {
                width: 48
                height: 48
                radius: 24
                color: Colors.nearToWhiteColor
                ArrowLeftIcon { anchors.centerIn: parent; color: Colors.primaryColor }
            }
        }

        Item { Layout.preferredHeight: 50 }

        Text {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: vm.title
            font.family: Fonts.family
            font.pixelSize: Fonts.title1
            font.bold: true
            color: "black"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { Layout.preferredHeight: 50 }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: valueRow.implicitHeight + 30
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Colors.borderColor
            RowLayout {
                id: valueRow
                anchors.fill: parent
                anchors.margins: 15
                AdjustMacroCircular {
                    color: vm.color
                    imageName: vm.imageName
                }
                Text {
                    objectName: "storedValue"
                    Layout.leftMargin: 15
                    text: vm.valueText
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.subheadline
                    font.bold: true
                    color: Colors.primaryColor
                }
                Item { Layout.fillWidth: true }
            }
        }

        Item { Layout.preferredHeight: 30 }

        NumberBox {
            id: box
            objectName: "valueBox"
            Layout.fillWidth: true
            label: vm.macroLabel
            text: vm.currentText
            onEdited: t => vm.setCurrentText(t)
        }

        Text {
            objectName: "valueError"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: vm.errorMessage !== ""
            wrapMode: Text.WordWrap
            text: vm.errorMessage
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            color: Colors.accentRed
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Item { Layout.fillHeight: true }
    }

    DoneBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        showRevert: true
        visible: opacity > 0
        opacity: box.focused || bar.hasFocus ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Linear } }
        onRevert: vm.revert()
        onDone: {
            if (vm.done())
                page.dismissAction()
        }
    }

    // The keyboard comes up as soon as the page is shown; what holds the page in a popup
    // gives the field the keyboard as it opens.
    readonly property Item valueField: box.field
    Component.onCompleted: Qt.callLater(box.takeFocus)
}
