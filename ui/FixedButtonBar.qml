import QtQuick
import Brivo.Ui

// The fixed bottom bar that holds a page's main button: white, 90 points high, with a
// soft shadow falling upwards and a hairline in "FixedButtonTopBorder" along its top.
Item {
    id: root

    default property alias content: holder.data

    implicitWidth: 390
    implicitHeight: 90

    // Stands in for a wide, faint drop shadow (black at 8 %, 62 points soft, 8 up).
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        height: 48
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.015) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.04) }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.5
        color: Colors.named("FixedButtonTopBorder")
    }
}
