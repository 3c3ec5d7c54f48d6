import QtQuick
import QtQuick.Shapes

// A small pencil: this value can be edited.
Shape {
    id: icon
    property color color: "gray"
    implicitWidth: 16
    implicitHeight: 16
    ShapePath {
        strokeColor: icon.color
        strokeWidth: 1.6
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        startX: 2; startY: 14
        PathLine { x: 2.6; y: 10.6 }
        PathLine { x: 11; y: 2.2 }
        PathLine { x: 13.8; y: 5 }
        PathLine { x: 5.4; y: 13.4 }
        PathLine { x: 2; y: 14 }
        PathMove { x: 9.2; y: 4 }
        PathLine { x: 12; y: 6.8 }
    }
}
