import QtQuick
import Brivo.Ui

// One nutrient row of the calories-and-macronutrients card: the nutrient's icon in a
// progress ring, the grams left (or over) and the nutrient's name with "left" or "over".
Row {
    id: root

    // Grams: decimal text keeps every digit of a 64-bit figure; a number works up to 2^53.
    required property var consumed
    required property var goal
    required property string name
    required property color color
    required property string imaage
    // The width the row may take: a figure too long for it is set smaller, then cut with
    // an ellipsis, never drawn over what lies beside the row.
    property real availableWidth: Infinity
    readonly property real textRoom: Math.max(0, availableWidth - 24 - spacing)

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
            objectName: "nutrientAmount"
            width: Math.min(implicitWidth, root.textRoom)
            text: figures.amountText
            font.family: Fonts.family
            font.pixelSize: Fonts.headline
            font.bold: true
            color: Colors.accentColor
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(Fonts.headline * 0.6)
            elide: Text.ElideRight
        }

        Row {
            spacing: 2
            visible: figures.isOver

            Text {
                id: overName
                width: Math.min(implicitWidth, Math.max(0, root.textRoom - overWord.width - 2))
                text: root.name
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.accentColor
                elide: Text.ElideRight
            }
            Text {
                id: overWord
                text: figures.overText
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                font.bold: true
                color: Colors.primaryColor
            }
        }

        Text {
            visible: !figures.isOver
            width: Math.min(implicitWidth, root.textRoom)
            text: figures.leftText
            font.family: Fonts.family
            font.pixelSize: Fonts.caption
            color: Colors.accentColor
            elide: Text.ElideRight
        }
    }
}
