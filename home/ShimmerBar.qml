import QtQuick
import Brivo.Ui

// A placeholder bar where a result will appear: a capsule whose opacity a band sweeps
// across continuously.
Rectangle {
    id: bar
    height: 6
    radius: height / 2
    color: Colors.dividerColor
    clip: true

    Rectangle {
        id: band
        width: bar.width
        height: bar.height
        radius: bar.radius
        x: -bar.width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Colors.dividerColor }
            GradientStop { position: 0.5; color: Qt.lighter(Colors.dividerColor, 1.25) }
            GradientStop { position: 1.0; color: Colors.dividerColor }
        }
        NumberAnimation on x {
            from: -bar.width; to: bar.width
            duration: 1500
            loops: Animation.Infinite
            running: bar.visible && bar.width > 0
        }
    }
}
