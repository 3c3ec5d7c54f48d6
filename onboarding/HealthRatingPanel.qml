import QtQuick
import Brivo.Ui

// The health score out of 10 with its bar: red below 4, yellow from 4 to 6, green from 7.
Item {
    id: panel

    required property int healthScore

    implicitHeight: 64
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Health Score") + " " + healthScore + "/10"

    Text {
        id: heart
        y: 4
        text: "♥"
        color: Colors.healthScoreRedColor
        font.pixelSize: 22
    }
    Text {
        anchors.left: heart.right; anchors.leftMargin: 8
        y: 6
        text: qsTr("Health Score")
        font.family: Fonts.family; font.pixelSize: Fonts.body
    }
    Text {
        anchors.right: parent.right
        y: 6
        text: panel.healthScore + "/10"
        font.family: Fonts.family; font.pixelSize: Fonts.headline
    }
    Rectangle {
        y: 44
        width: parent.width; height: 6; radius: 3
        color: "white"
        Rectangle {
            width: parent.width * panel.healthScore / 10
            height: parent.height; radius: 3
            color: panel.healthScore < 4 ? Colors.healthScoreRedColor
                 : panel.healthScore < 7 ? Colors.healthScoreYellowColor : Colors.healthScoreGreenColor
        }
    }
}
