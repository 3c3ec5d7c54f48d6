import QtQuick
import Brivo.Home
import Brivo.Ui

// The narrow card of one macronutrient: grams left (or over) and a ring in its colour.
Rectangle {
    id: root

    // The day's figures (DayFigures), and which nutrient's: the prefix of its figures'
    // names ("protein", "carb" or "fat").
    required property var figures
    required property string nutrient
    required property string name
    required property color ringColor
    required property string imageName

    MacroCardModel {
        id: figures
        figures: root.figures
        nutrient: root.nutrient
        name: root.name
    }

    implicitHeight: 150
    radius: 20
    color: "white"
    border.width: 1
    border.color: Colors.borderColor
    Accessible.name: figures.readerName

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: parent.radius
        color: Colors.shadowColor
        opacity: 0.5
    }

    Column {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 15
        anchors.bottomMargin: 15

        Text {
            objectName: "macroFigure"
            text: figures.figureText === "" ? "–" : figures.figureText
            width: parent.width
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
            color: Colors.primaryColor
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
        }
        Item { width: 1; height: 5 }
        Row {
            width: parent.width
            Text {
                text: figures.over ? root.name : root.name + " left"
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.primaryColor
            }
            Text {
                visible: figures.over
                text: " over"
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                font.bold: true
                color: Colors.primaryColor
            }
        }
        Item { width: 1; height: 15 }
        Item {
            width: parent.width
            height: 60
            Item {
                width: 60; height: 60
                anchors.horizontalCenter: parent.horizontalCenter
                CircularProgressView {
                    anchors.fill: parent
                    anchors.margins: 3
                    progress: figures.ringFraction
                    thickness: 6
                    color: root.ringColor
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 25; height: 25; radius: 12.5
                    color: Colors.inactiveColor
                    Image {
                        anchors.centerIn: parent
                        width: 15; height: 15
                        sourceSize: Qt.size(30, 30)
                        source: ImageAssets.url(root.imageName)
                    }
                }
            }
        }
    }
}
