import QtQuick
import QtQuick.Shapes

// The ring over a photo in analysis: a faint white circle and, over it, the part done as
// an arc from the top, clockwise, in `color`.
Item {
    id: root

    required property real progress
    required property real thickness
    required property color color

    property real shownProgress: Math.max(0, Math.min(1, progress))
    Behavior on shownProgress { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

    readonly property real radius: Math.min(width, height) / 2

    implicitWidth: 60
    implicitHeight: 60

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.2)
            strokeWidth: root.thickness
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2; centerY: root.height / 2
                radiusX: root.radius; radiusY: root.radius
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: root.shownProgress > 0 ? root.color : "transparent"
            strokeWidth: root.thickness
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2; centerY: root.height / 2
                radiusX: root.radius; radiusY: root.radius
                startAngle: -90; sweepAngle: 360 * root.shownProgress
            }
        }
    }
}
