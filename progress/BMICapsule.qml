import QtQuick
import Brivo.Ui

// The status capsule of a BMI category: its label in white on its colour.
Rectangle {
    id: root

    required property string label
    required property color categoryColor

    visible: label.length > 0
    width: text.implicitWidth + 12
    height: text.implicitHeight + 4
    radius: height / 2
    color: categoryColor
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        font.family: Fonts.family
        font.pixelSize: Fonts.caption
        font.weight: Font.Medium
        color: "white"
    }
}
