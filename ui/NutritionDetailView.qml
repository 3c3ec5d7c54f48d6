import QtQuick
import Brivo.Ui

// One nutrient row of the calories-and-macronutrients card: the nutrient's icon in a
// progress ring, the grams left (or over) and the nutrient's name with "left" or "over".
Row {
    id: root

    required property int consumed
    required property int goal
    required property string name
    required property color color
    required property string imaage

    spacing: 8

    NutritionDetailModel {
        id: figures
        consumed: root.consumed
        goal: root.goal
        name: root.name
    }

    Item {
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter

        CircularProgressView {
            anchors.fill: parent
            progress: figures.progress
            thickness: 2
            color: root.color
        }

        Image {
            anchors.centerIn: parent
            width: 10
            height: 12
            sourceSize: Qt.size(20, 24)
            source: ImageAssets.url(root.imaage)
            fillMode: Image.Stretch
            smooth: true
        }
    }

    Column {
        spacing: 4
        anchors.verticalCenter: parent.verticalCenter

        Text {
            text: figures.amountText
            font.family: Fonts.family
            font.pixelSize: Fonts.headline
            font.bold: true
            color: Colors.accentColor
        }

        Row {
            spacing: 2
            visible: figures.isOver

            Text {
                text: root.name
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.accentColor
            }
            Text {
                text: figures.overText
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                font.bold: true
                color: Colors.primaryColor
            }
        }

        Text {
            visible: !figures.isOver
            text: figures.leftText
            font.family: Fonts.family
            font.pixelSize: Fonts.caption
            color: Colors.accentColor
        }
    }
}
