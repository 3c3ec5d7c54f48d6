import QtQuick
import Brivo.Ui
import Brivo.Activity

// A food's health score: the heart on a coloured square, "Health Score", the score out
// of 10 and a bar filled to score / 10.
Item {
    id: root

    required property int healthScore

    // Read as one line: "Health Score 7/10".
    Accessible.role: Accessible.StaticText
    Accessible.name: "Health Score " + healthScore + "/10"

    implicitWidth: 320
    implicitHeight: 56

    HealthScoreModel { id: scoreModel; score: root.healthScore }

    Rectangle {
        id: square
        width: 56
        height: 56
        radius: 12
        color: "#FDECEC"
        Image {
            anchors.centerIn: parent
            width: 28
            height: 28
            sourceSize: Qt.size(56, 56)
            source: ImageAssets.url("Heart")
        }
    }
    Column {
        anchors.left: square.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            width: parent.width
            height: label.height
            Text {
                id: label
                text: "Health Score"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                color: Colors.primaryColor
            }
            Text {
                anchors.right: parent.right
                text: root.healthScore + "/10"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                color: Colors.primaryColor
            }
        }
        ScoreBar {
            width: parent.width
            fraction: scoreModel.barFraction
            fillColor: Colors.named(scoreModel.barColorName)
        }
    }
}
