import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui

// A page's menu in the app's own look: a white rounded panel with a soft shadow that
// fades in under its button. Its entries are AppMenuItems. Opened by the keyboard it
// marks no entry, so a key pressed twice never runs one: Down or Tab reaches them.
Menu {
    id: menu

    padding: 6
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 } }
    background: Rectangle {
        implicitWidth: 210
        radius: 14
        color: "white"
        border.width: 0.5
        border.color: Colors.borderColor
        // A soft shadow under the panel.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -4
            anchors.leftMargin: -2
            anchors.rightMargin: -2
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.08)
        }
    }
}
