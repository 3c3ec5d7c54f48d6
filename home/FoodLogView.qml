import QtQuick
import Brivo.Home
import Brivo.Ui

// The card of one logged food: its photo, name and time, the calories and the three
// macronutrients of the whole logged quantity. Tapping it opens the food's page.
HomeCardButton {
    id: root
    objectName: "foodRow"

    required property string title
    required property string timeText
    required property string calories
    required property string protein
    required property string carbs
    required property string fats
    required property bool hasImage
    required property string imageUrl
    property real imageOpacity: 0

    implicitHeight: 135
    Accessible.name: title + ", " + timeText + ", " + calories + " calories, " + protein + " grams protein, "
                     + carbs + " grams carbs, " + fats + " grams fat"

    Rectangle {
        id: card
        y: 10
        width: root.width
        height: 125
        radius: 16
        color: Colors.inactiveColor
        clip: true

        Item {
            id: photoSquare
            width: root.hasImage ? 125 : 0
            height: 125
            visible: root.hasImage
            opacity: root.imageOpacity
            Rectangle { anchors.fill: parent; color: "white"; visible: photo.status !== Image.Ready }
            Image {
                id: photo
                anchors.fill: parent
                source: root.imageUrl
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize: Qt.size(250, 250)
                onStatusChanged: if (status === Image.Ready && root.imageOpacity === 0) fadeIn.start()
            }
            NumberAnimation { id: fadeIn; target: root; property: "imageOpacity"; to: 1; duration: 200; easing.type: Easing.OutQuad }
        }

        Column {
            x: photoSquare.width + 15
            y: 14
            width: card.width - x - 14
            height: card.height - 28

            Row {
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width - timePill.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    font.family: Fonts.family
                    font.pixelSize: Fonts.subheadline
                    color: Colors.primaryColor
                }
                Rectangle {
                    id: timePill
                    width: timeLabel.implicitWidth + 10
                    height: timeLabel.implicitHeight + 10
                    radius: height / 2
                    color: "white"
                    Text {
                        id: timeLabel
                        anchors.centerIn: parent
                        text: root.timeText
                        font.pixelSize: Fonts.caption2
                        color: Colors.primaryColor
                    }
                }
            }
            Item { width: 1; height: (parent.height - 28 - 24 - 25) / 2 }
            Row {
                id: caloriesRow
                spacing: 6
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15; height: 15
                    sourceSize: Qt.size(30, 30)
                    source: ImageAssets.url("Calorie")
                }
                // A figure too long for the card is set smaller, then cut with an ellipsis.
                Text {
                    objectName: "rowCalories"
                    width: Math.min(implicitWidth, caloriesRow.parent.width - 15 - caloriesRow.spacing)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(Fonts.headline * 0.6)
                    elide: Text.ElideRight
                    text: root.calories + " calories"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.headline
                    font.weight: Font.DemiBold
                    color: Colors.primaryColor
                }
            }
            Item { width: 1; height: (parent.height - 28 - 24 - 25) / 2 }
            Row {
                topPadding: 5
                bottomPadding: 5
                spacing: 10
                Repeater {
                    model: [
                        { image: "Protein", grams: root.protein },
                        { image: "Carbs", grams: root.carbs },
                        { image: "Fat", grams: root.fats }
                    ]
                    Row {
                        required property var modelData
                        spacing: 5
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15; height: 15
                            sourceSize: Qt.size(30, 30)
                            source: ImageAssets.url(parent.modelData.image)
                        }
                        Text {
                            width: Math.min(implicitWidth, (caloriesRow.parent.width - 20) / 3 - 20)
                            elide: Text.ElideRight
                            text: parent.modelData.grams + "g"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.caption
                            color: Colors.primaryColor
                        }
                    }
                }
            }
        }
    }
}
