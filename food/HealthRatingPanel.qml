import QtQuick
import Brivo.Ui
import Brivo.Food

// The food's health score out of 10: a heart, the score as a fraction and a bar filled to
// it, red up to 3, yellow from 4 to 6, green from 7.
Item {
    id: panel
    required property int healthScore

    // Read as one line: "Health Score 7/10".
    Accessible.role: Accessible.StaticText
    Accessible.name: "Health Score " + healthScore + "/10"

    readonly property color scoreColor: [Colors.healthScoreRedColor, Colors.healthScoreYellowColor,
                                         Colors.healthScoreGreenColor][FoodInput.healthBand(healthScore)]

    implicitWidth: 330
    implicitHeight: 80

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "white"
        border.width: 1
        border.color: Colors.borderColor
    }

    Rectangle {
        id: heart
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        radius: 16
        color: Colors.inactiveColor
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            source: ImageAssets.url("Heart")
            sourceSize: Qt.size(40, 40)
        }
    }

    Column {
        anchors.left: heart.right
        anchors.leftMargin: 15
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 15
        Item {
            width: parent.width
            height: title.implicitHeight
            Text {
                id: title
                text: "Health Score"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                color: Colors.primaryColor
            }
            Text {
                objectName: "scoreText"
                anchors.right: parent.right
                text: panel.healthScore + "/10"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.weight: Font.DemiBold
                color: Colors.primaryColor
            }
        }
        Rectangle {
            id: track
            width: parent.width
            height: 6
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: Colors.borderColor
            clip: true
            Rectangle {
                objectName: "scoreFill"
                height: parent.height
                radius: 3
                width: track.width * FoodInput.healthFraction(panel.healthScore)
                color: panel.scoreColor
                visible: width > 0
            }
        }
    }
}
