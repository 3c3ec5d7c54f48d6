import QtQuick
import Brivo.Ui

// One goal card of the plan: the title, a half-filled ring in the nutrient's colour
// with the goal in its centre ("g" after grams), and a pencil that says it can be edited.
Rectangle {
    id: card

    required property string title
    required property color tint
    required property int goal

    implicitHeight: 120
    radius: 10
    color: "white"
    border.width: 2
    border.color: Colors.borderColor

    Text {
        x: 12; y: 10
        text: card.title
        font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.weight: Font.Medium
    }
    CircularProgressView {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 38
        width: 60; height: 60
        progress: 0.5
        thickness: 4
        color: card.tint
        Text {
            anchors.centerIn: parent
            text: card.goal + (card.title === "Calories" ? "" : "g")
            font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.bold: true
        }
    }
    Text {
        anchors.right: parent.right; anchors.bottom: parent.bottom
        anchors.margins: 8
        text: "✎"
        font.pixelSize: 14
        color: Colors.grayedTextColor
    }
}
