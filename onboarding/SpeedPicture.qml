import QtQuick
import QtQuick.Shapes

// One of the three speed pictures of the weekly-rate page (0 slow, 1 medium, 2 fast),
// drawn as a shape filled with `tint`: only its outline counts, as a template picture.
Item {
    id: picture

    required property int which
    property color tint: "black"

    readonly property var frames: [Qt.size(35, 35), Qt.size(40, 27), Qt.size(57, 30)]
    // A snail, a runner and a speeding shape, in their frames' own coordinates.
    readonly property var paths: [
        "M6 27c0-7 5-12 11-12 5.5 0 9 3.7 9 8.5 0 2-1.3 3.5-3.4 3.5H6zm11-9c-3 0-5.5 2.5-5.5 5.5h3c0-1.4 1.1-2.5 2.5-2.5s2.5 1.1 2.5 2.5h3c0-3-2.5-5.5-5.5-5.5zM26 20.5l3.2-6.5c.3-.6 1-.8 1.6-.5s.8 1 .5 1.6L28 22zM3 28.5h29v2H3z",
        "M25 2a3 3 0 1 1 0 6 3 3 0 0 1 0-6zm-6.5 7.5 6-1.5 4 4.5 4.5 1-.7 2.8-5.5-1.3-1.8-2-1.6 5 4.1 3.5-1.5 6h-3l1.2-4.6-4.8-3.6L16 25H12.7l4-10.5-2.3.8-2 3.7-2.6-1.4 2.6-4.6zM1 12h8v2.5H1zm2 5h6v2.5H3z",
        "M20 15C20 8 27 3 40 3c6 0 12 4 15 12-3 8-9 12-15 12-13 0-20-5-20-12zm21-4.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 0 0 0-9zM20 8l-6-5h5l7 4zm0 14-6 5h5l7-4zM1 11h14v2.5H1zm3 5.5h12V19H4zM8 6h9v2.5H8zm0 16h9v2.5H8z"
    ]

    implicitWidth: frames[which].width
    implicitHeight: frames[which].height
    Accessible.role: Accessible.Graphic
    Accessible.name: ["Slow", "Medium", "Fast"][which]

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: picture.tint
            fillRule: ShapePath.OddEvenFill
            PathSvg { path: picture.paths[picture.which] }
        }
    }
}
