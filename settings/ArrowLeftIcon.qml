import QtQuick
import QtQuick.Shapes

// The back arrow drawn as lines, so it stays sharp at any size.
Shape {
    id: icon
    property color color: "black"
    implicitWidth: 18
    implicitHeight: 16
    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        startX: icon.width - 1; startY: icon.height / 2
        PathLine { x: 1; y: icon.height / 2 }
        PathMove { x: icon.height / 2; y: 1 }
        PathLine { x: 1; y: icon.height / 2 }
        PathLine { x: icon.height / 2; y: icon.height - 1 }
    }
}
