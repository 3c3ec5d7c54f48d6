import QtQuick
import Brivo.Ui

// The full-screen dimmed spinner shown while something is under way. It covers the
// page below (taps do not reach it) and shows no text. Given a label (what is under way,
// "Deleting your account"), it also holds the keyboard while it shows, so no key reaches
// the page below either, and a screen reader hears the label as the keyboard lands.
Item {
    id: root

    property string label: ""

    anchors.fill: parent
    implicitWidth: 390
    implicitHeight: 844

    Accessible.role: Accessible.Dialog
    Accessible.name: root.label
    Accessible.ignored: root.label === ""
    Accessible.focusable: root.label !== ""
    // Every key, and every shortcut of the pages below, stops here.
    Keys.onShortcutOverride: event => event.accepted = root.label !== ""
    Keys.onPressed: event => event.accepted = root.label !== ""
    Component.onCompleted: {
        if (root.label !== "")
            root.forceActiveFocus(Qt.OtherFocusReason)
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: 150
        height: 150
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.8)

        ActivitySpinner {
            anchors.centerIn: parent
            scale: 2
            color: "white"
        }
    }
}
