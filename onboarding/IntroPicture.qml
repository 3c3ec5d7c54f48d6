import QtQuick
import Brivo.Ui

// The picture of one intro slide, drawn: a meal photo frame, a nutrition card, or a
// weight goal over a landscape.
Item {
    id: picture

    required property int slide

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: picture.slide === 2 ? "#2F4858" : "#3A2E2A" }
            GradientStop { position: 1; color: picture.slide === 2 ? "#86A873" : "#8C5E3C" }
        }
    }
    // First slide: a plate inside a camera frame a quarter of the width in from each side.
    Item {
        visible: picture.slide === 0
        anchors.fill: parent
        anchors.margins: picture.width / 4
        Rectangle { anchors.centerIn: parent; width: Math.min(parent.width, parent.height); height: width; radius: width / 2; color: "#F5F0E6" }
        Rectangle { anchors.centerIn: parent; width: Math.min(parent.width, parent.height) * 0.6; height: width; radius: width / 2; color: Colors.carbsColor; opacity: 0.8 }
        Repeater {
            model: 4
            Rectangle {
                required property int index
                width: 28; height: 28; color: "transparent"
                border.color: "white"; border.width: 3
                x: index % 2 === 0 ? -14 : parent.width - 14
                y: index < 2 ? -14 : parent.height - 14
            }
        }
    }
    // Second slide: a nutrition card a tenth of the width in from each side.
    Rectangle {
        visible: picture.slide === 1
        anchors.centerIn: parent
        width: picture.width * 0.8
        height: Math.min(picture.height * 0.8, width * 0.6)
        radius: 16
        color: "white"
        Column {
            anchors.centerIn: parent
            spacing: 10
            Repeater {
                model: [{ n: "Protein", c: Colors.proteinColor, w: 0.7 }, { n: "Carbs", c: Colors.carbsColor, w: 0.5 }, { n: "Fats", c: Colors.fatColor, w: 0.35 }]
                Row {
                    required property var modelData
                    spacing: 8
                    Text { width: 60; text: modelData.n; font.family: Fonts.family; font.pixelSize: Fonts.footnote }
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: picture.width * 0.45 * modelData.w; height: 8; radius: 4; color: modelData.c }
                }
            }
        }
    }
    // Third slide: the weight goal badge, a fixed size.
    Rectangle {
        visible: picture.slide === 2
        width: 151.2; height: 98
        radius: 14
        color: "white"
        x: (picture.width - width) / 2 - 100
        y: (picture.height - height) / 2 + 55
        Column {
            anchors.centerIn: parent
            Text { text: qsTr("Weight goal"); font.family: Fonts.family; font.pixelSize: Fonts.footnote; color: Colors.grayedTextColor }
            Text { text: "-10 lbs"; font.family: Fonts.family; font.pixelSize: Fonts.title2; font.bold: true }
        }
    }
}
