import QtQuick
import Brivo.Ui

// "Delete account?" over a dimmed screen: "Delete" and "Cancel" call the presenter's
// actions; the backdrop takes taps without acting. Esc cancels.
Item {
    id: overlay

    // Functions without arguments, or null.
    required property var cancelAction
    required property var deleteAction

    // The keyboard stays on the two buttons while the overlay shows. It starts on the safe
    // choice, so Enter pressed twice in a row never deletes an account.
    FocusTrap {
        id: trap
        active: overlay.visible && overlay.enabled
        initialItem: cancelButton
        onEscapePressed: overlay.answer(overlay.cancelAction)
    }
    // "Cancel" gives the keyboard back to "Delete Account" before the question goes.
    function answer(action) {
        trap.giveBack()
        if (action)
            action()
    }
    // "Delete" hands it to what shows the deletion under way: the settings page behind
    // goes with the account, and nothing on it is heard on the way.
    function confirm(action) {
        trap.handOver()
        if (action)
            action()
    }

    // "Delete" is white on black, "Cancel" black on white with an outline.
    component OverlayButton: NoTapAnimationStyle {
        id: button
        required property string title
        required property bool filled
        Accessible.name: title
        Rectangle {
            width: button.width
            height: Math.max(40, label.implicitHeight + 16)
            radius: 50
            color: button.filled ? "black" : "white"
            border.width: button.filled ? 0 : 2
            border.color: Colors.borderColor
            Text {
                id: label
                anchors.centerIn: parent
                text: button.title
                color: button.filled ? "white" : "black"
                font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true
            }
        }
    }

    Rectangle { anchors.fill: parent; color: "black"; opacity: 0.25 }
    PointerBlocker {}

    // The question, read by its title and message.
    Rectangle {
        objectName: "deleteAccountQuestion"
        anchors.centerIn: parent
        Accessible.role: Accessible.AlertMessage
        Accessible.name: title.text
        Accessible.description: message.text
        width: parent.width - 40
        height: card.implicitHeight + 40
        radius: 20
        color: "white"
        Column {
            id: card
            x: 20; y: 20
            width: parent.width - 40
            spacing: 10
            Text {
                id: title
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Delete account?")
                font.family: Fonts.family; font.pixelSize: Fonts.title2; font.bold: true
            }
            Text {
                id: message
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                bottomPadding: 20
                text: qsTr("Are you sure you want to permanently delete your account?")
                font.family: Fonts.family; font.pixelSize: Fonts.subheadline
            }
            Row {
                width: parent.width
                spacing: 10
                OverlayButton {
                    objectName: "deleteButton"
                    width: (card.width - 10) / 2
                    title: qsTr("Delete")
                    filled: true
                    onClicked: overlay.confirm(overlay.deleteAction)
                }
                OverlayButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    width: (card.width - 10) / 2
                    title: qsTr("Cancel")
                    filled: false
                    onClicked: overlay.answer(overlay.cancelAction)
                }
            }
        }
    }
}
