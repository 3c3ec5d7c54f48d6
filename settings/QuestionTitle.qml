import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// The question over a questionnaire step.
Text {
    Layout.fillWidth: true
    wrapMode: Text.WordWrap
    font.family: Fonts.family
    font.pixelSize: Fonts.title1
    font.bold: true
    color: "black"
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
