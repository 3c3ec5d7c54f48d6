import QtQuick
import QtQuick.Shapes
import Brivo.Ui

// The forward chevron at the end of a settings row.
Shape {
    id: icon
    property color color: Colors.dividerColor
    implicitWidth: 9
    implicitHeight: 15
    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2.2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        startX: 1.5; startY: 1.5
        PathLine { x: icon.width - 1.5; y: icon.height / 2 }
        PathLine { x: 1.5; y: icon.height - 1.5 }
    }
}
