import QtQuick
import Brivo.Ui

// The food detail page's button: shrinks to 80 % while pressed (ease-out, 0.05 s).
PressScaleButton {
    pressedScale: 0.8
    scaleDuration: 50
}
