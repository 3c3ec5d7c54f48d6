import QtQuick
import Brivo.Ui

// Puts a StrokeLabel into a view: one line in the bold system font at 64 points with
// an outline. Only `text` follows later changes; the colours and the outline width are
// taken when the label is made. `font` names a font the label does not use.
Item {
    id: root

    required property string text
    required property color color
    required property color strokeColor
    required property real strokeSize
    property string font

    readonly property alias label: label

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    StrokeLabel {
        id: label
        width: implicitWidth
        height: implicitHeight
        text: root.text
        font.bold: true
        font.pixelSize: 64
        Component.onCompleted: {
            color = root.color
            strokeColor = root.strokeColor
            strokeSize = root.strokeSize
        }
    }
}
