import QtQuick
import Brivo.Ui

// The card-like button of many pages: shrinks to 95 % while pressed (ease-out, 0.15 s).
PressScaleButton {
    pressedScale: 0.95
    scaleDuration: 150
}
