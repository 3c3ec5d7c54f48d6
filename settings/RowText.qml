import QtQuick
import Brivo.Ui

// A row label in the app's font at body size.
Text {
    font.family: Fonts.family
    font.pixelSize: Fonts.body
    color: "black"
}
