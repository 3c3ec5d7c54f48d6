import QtQuick
import Brivo.Ui
import Brivo.Activity

// The day's health score card: the heart, "Health Score", the score out of 10 (or "No
// data") and a bar in the colour of the score's band.
Rectangle {
    id: root

    // A whole number, or null for no score.
    property var healthScore: null

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 40
    radius: 20
    color: "white"
    border.width: 1
    border.color: Colors.borderColor
    Accessible.role: Accessible.StaticText
    Accessible.name: "Health Score " + scoreModel.scoreText

    HealthScoreModel { id: scoreModel; score: root.healthScore }

    Rectangle {
        id: badge
        x: 20
        y: 20
        width: 40
        height: 40
        radius: 20
        color: Colors.inactiveColor
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize: Qt.size(40, 40)
            source: ImageAssets.url("Heart")
        }
    }
    Column {
        id: column
        anchors.left: badge.right
        anchors.leftMargin: 15
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 20
        spacing: 15
        Item {
            width: parent.width
            height: Math.max(title.height, score.height)
            Text {
                id: title
                text: "Health Score"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                color: Colors.primaryColor
            }
            Text {
                id: score
                objectName: "scoreText"
                anchors.right: parent.right
                anchors.verticalCenter: title.verticalCenter
                text: scoreModel.scoreText
                font.family: Fonts.family
                font.pixelSize: scoreModel.hasScore ? Fonts.headline : Fonts.caption
                color: Colors.primaryColor
            }
        }
        ScoreBar {
            width: parent.width
            fraction: scoreModel.barFraction
            fillColor: scoreModel.hasScore ? Colors.named(scoreModel.barColorName) : "gray"
        }
    }
}
