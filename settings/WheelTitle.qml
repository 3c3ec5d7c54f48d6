import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// The bold title over a wheel.
Text {
    Layout.alignment: Qt.AlignHCenter
    font.family: Fonts.family
    font.pixelSize: Fonts.body
    font.bold: true
    color: "black"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
