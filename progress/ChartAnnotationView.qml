import QtQuick
import Brivo.Ui

// The label bubble shown above a selected chart mark: the text on a capsule of
// `bgColor` with a small downward pointer.
Item {
    id: root

    required property string label
    required property color bgColor

    implicitWidth: capsule.width
    implicitHeight: capsule.height + 6

    Text {
        // The pointer: a filled down triangle behind the capsule, 8 points lower.
        anchors.horizontalCenter: capsule.horizontalCenter
        anchors.verticalCenter: capsule.verticalCenter
        anchors.verticalCenterOffset: 8
        text: "▼"
        font.family: Fonts.family
        font.pixelSize: Fonts.footnote
        color: root.bgColor
    }

    Rectangle {
        id: capsule
        width: text.implicitWidth + 16
        height: text.implicitHeight + 4
        radius: height / 2
        color: root.bgColor

        Text {
            id: text
            anchors.centerIn: parent
            text: root.label
            font.family: Fonts.family
            font.pixelSize: 11
            color: "white"
        }
    }
}
