import QtQuick
import Brivo.Ui

// A section title of the settings page (title-3 size, bold).
Text {
    font.family: Fonts.family
    font.pixelSize: Fonts.title3
    font.bold: true
    color: "black"
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
