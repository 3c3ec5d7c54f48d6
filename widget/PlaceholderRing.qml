import QtQuick
import Brivo.Ui

// The skeleton's empty progress ring: the track alone, as the progress ring draws it at
// no progress (the circle inscribed in the frame, the stroke centred on it). A plain
// rounded border, so the first frame does not wait for the shape renderer.
Item {
    id: root

    required property real thickness

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        readonly property real diameter: Math.min(root.width, root.height) + root.thickness
        x: (root.width - diameter) / 2
        y: (root.height - diameter) / 2
        width: diameter
        height: diameter
        radius: diameter / 2
        color: "transparent"
        border.width: root.thickness
        border.color: Colors.borderColor
        antialiasing: true
    }
}
