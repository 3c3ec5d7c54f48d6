import QtQuick
import Brivo.Ui

// A row label in the app's font at body size, read as it is drawn.
Text {
    font.family: Fonts.family
    font.pixelSize: Fonts.body
    color: "black"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
