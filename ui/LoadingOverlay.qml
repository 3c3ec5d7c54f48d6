import QtQuick
import Brivo.Ui

// The full-screen dimmed spinner shown while something is under way. It covers the
// page below (taps do not reach it) and shows no text. With holdsKeyboard (work nothing may
// interrupt, an account's deletion) no key reaches the page below either: the window's
// keyboard rest takes every key meanwhile, unheard, so the keyboard moves once, from what
// started the work to what comes after it.
Item {
    id: root

    property bool holdsKeyboard: false

    anchors.fill: parent
    implicitWidth: 390
    implicitHeight: 844

    Component.onCompleted: {
        if (root.holdsKeyboard)
            KeyboardRest.holdEveryKey(root)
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
