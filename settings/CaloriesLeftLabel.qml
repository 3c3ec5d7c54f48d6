import QtQuick
import Brivo.Ui

// The figure inside a calories ring: how many calories are left (or over, in bold).
Column {
    id: root
    required property int caloriesLeft
    spacing: 0
    height: 33

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Math.abs(root.caloriesLeft)
        font.family: Fonts.family
        font.pixelSize: Fonts.title1
        font.bold: true
        color: Colors.accentColor
        height: 23
        verticalAlignment: Text.AlignVCenter
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.StyledText
        text: root.caloriesLeft >= 0 ? qsTr("Calories left") : qsTr("Calories <b>over</b>")
        font.family: Fonts.family
        font.pixelSize: 10
        color: Colors.darkerGrayText
    }
}
