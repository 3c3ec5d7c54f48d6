import QtQuick
import QtQuick.Shapes

// The circular activity indicator: eight rounded spokes, the brightest one stepping
// round and the others fading behind it.
Item {
    id: root

    property color color: "gray"
    property bool running: visible

    implicitWidth: 20
    implicitHeight: 20

    property int step: 0
    Timer {
        interval: 1000 / 8
        repeat: true
        running: root.running
        onTriggered: root.step = (root.step + 1) % 8
    }

    Repeater {
        model: 8

        Shape {
            id: spoke
            required property int index
            readonly property real angle: index * Math.PI / 4 - Math.PI / 2
            readonly property real radius: Math.min(root.width, root.height) / 2
            readonly property real lineWidth: radius * 0.22

            anchors.fill: parent
            antialiasing: true
            opacity: 1 - 0.75 * (((root.step - index + 8) % 8) / 7)

            ShapePath {
                strokeColor: root.color
                strokeWidth: spoke.lineWidth
                capStyle: ShapePath.RoundCap
                fillColor: "transparent"
                startX: root.width / 2 + Math.cos(spoke.angle) * (spoke.radius * 0.45)
                startY: root.height / 2 + Math.sin(spoke.angle) * (spoke.radius * 0.45)
                PathLine {
                    x: root.width / 2 + Math.cos(spoke.angle) * (spoke.radius - spoke.lineWidth / 2)
                    y: root.height / 2 + Math.sin(spoke.angle) * (spoke.radius - spoke.lineWidth / 2)
                }
            }
        }
    }
}
