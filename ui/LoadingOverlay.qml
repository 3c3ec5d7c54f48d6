import QtQuick
import Brivo.Ui

// The full-screen dimmed spinner shown while something is under way. It covers the
// page below (taps do not reach it) and shows what is under way when given its text
// ("Deleting your account"). With holdsKeyboard (work nothing may
// interrupt, an account's deletion) no key reaches the page below either: the window's
// keyboard rest takes every key meanwhile, unheard, so the keyboard moves once, from what
// started the work to what comes after it.
Item {
    id: root

    property bool holdsKeyboard: false
    property string text: ""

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
        width: Math.max(150, Math.min(root.width - 48, label.implicitWidth + 32))
        height: label.visible ? 190 : 150
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.8)

        ActivitySpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 75 - height / 2
            scale: 2
            color: "white"
        }
        Text {
            id: label
            visible: root.text !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: 130
            width: Math.min(implicitWidth, parent.width - 32)
            text: root.text
            color: "white"
            elide: Text.ElideRight
            font.family: Fonts.family
            font.pixelSize: Fonts.body
        }
    }
}
