import QtQuick
import Brivo.Home
import Brivo.Ui

// The card of one exercise: a badge of its kind (the health data's logo for a workout
// read from there), its title and time, the calories burned, and the intensity (for one
// logged here) and duration. Tapping a logged one opens its edit page.
HomeCardButton {
    id: root
    objectName: "exerciseRow"

    required property string title
    required property string timeText
    required property string calories
    required property bool isExternal
    required property string badgeImage
    required property string intensityText
    required property int duration

    implicitHeight: 135
    Accessible.name: title + ", " + timeText + ", " + calories + " calories"
                     + (isExternal ? "" : ", " + intensityText) + ", " + duration + " minutes"

    Rectangle {
        id: card
        y: 10
        width: root.width
        height: 125
        radius: 16
        color: Colors.inactiveColor
        clip: true

        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 48; height: 48; radius: 24
            color: Colors.primaryColor
            TintedIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: !root.isExternal
                name: root.badgeImage
                color: "white"
            }
            Image {
                anchors.centerIn: parent
                width: 25; height: 25
                visible: root.isExternal
                sourceSize: Qt.size(50, 50)
                source: root.isExternal ? ImageAssets.url(root.badgeImage) : ""
            }
        }

        Column {
            x: badge.x + badge.width + 15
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
                spacing: 5
                Image {
                    visible: !root.isExternal
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15; height: 15
                    sourceSize: Qt.size(30, 30)
                    source: ImageAssets.url("ExerciseIntensityIcon")
                }
                Text {
                    visible: !root.isExternal
                    text: root.intensityText
                    rightPadding: 5
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.primaryColor
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15; height: 15
                    sourceSize: Qt.size(30, 30)
                    source: ImageAssets.url("DurationIcon")
                }
                Text {
                    text: root.duration + " Mins"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.primaryColor
                }
            }
        }
    }
}
