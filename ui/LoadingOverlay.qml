import QtQuick
import Brivo.Ui

// The full-screen dimmed spinner shown while something is under way. It covers the
// page below (taps do not reach it) and shows no text.
Item {
    id: root

    anchors.fill: parent
    implicitWidth: 390
    implicitHeight: 844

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
