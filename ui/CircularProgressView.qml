import QtQuick
import QtQuick.Shapes
import Brivo.Ui

// A progress ring: the track in "BorderColor" and the filled arc in `color`, starting
// at the top and growing clockwise. The circle is inscribed in the view's frame and
// the strokes are centred on it, so half their width lies outside.
Item {
    id: root

    required property real progress
    required property real thickness
    required property color color

    // Above 1 the ring is full; at 0 or below only the track shows.
    property real shownProgress: Math.max(0, Math.min(1, progress))
    Behavior on shownProgress {
        NumberAnimation { duration: 350; easing.type: Easing.OutQuad }
    }

    readonly property real radius: Math.min(width, height) / 2

    implicitWidth: 40
    implicitHeight: 40

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: false

        ShapePath {
            strokeColor: Colors.borderColor
            strokeWidth: root.thickness
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            strokeColor: root.shownProgress > 0 ? root.color : "transparent"
            strokeWidth: root.thickness
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: -90
                sweepAngle: 360 * root.shownProgress
            }
        }
    }
}
