import QtQuick
import Brivo.Ui

// A 6-point track with rounded ends, filled from the leading end to a fraction; the
// track clips a fill that would go beyond it.
Rectangle {
    id: track

    property real fraction: 0
    property color fillColor: "gray"

    implicitHeight: 6
    radius: height / 2
    color: "white"
    border.width: 1
    border.color: Colors.borderColor
    clip: true

    Rectangle {
        height: track.height
        width: Math.max(0, track.width * track.fraction)
        radius: height / 2
        color: track.fillColor
    }
}
