import QtQuick
import Brivo.Progress

// The BMI scale bar from minBMI to maxBMI with its colour stops and the marker at
// bmiValue (not clamped: past maxBMI it lies beyond the bar's end).
Item {
    id: root

    required property real bmiValue
    required property real minBMI
    required property real maxBMI
    property bool showMarker: true

    Rectangle {
        id: bar
        width: parent.width
        height: parent.height
        radius: Math.min(16, height / 2)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: root.minBMI / root.maxBMI; color: "#007AFF" }
            GradientStop { position: 18.5 / root.maxBMI; color: "#34C759" }
            GradientStop { position: 24.9 / root.maxBMI; color: "#FFCC00" }
            GradientStop { position: 29.9 / root.maxBMI; color: "#FF9500" }
            GradientStop { position: 1.0; color: "#FF3B30" }
        }
    }

    Rectangle {
        objectName: "bmiMarker"
        visible: root.showMarker
        x: BMIScale.markerFraction(root.bmiValue) * root.width
        y: -5
        width: 2
        height: 20
        radius: 1
        color: "black"
    }
}
