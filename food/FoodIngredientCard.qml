import QtQuick
import Brivo.Ui
import Brivo.Platform
import Brivo.Food

// One ingredient of the food: its name and calories. A tap leaves it out of the food
// (struck-through calories, faded card, an "Add" strip) or adds it back (a remove mark in
// the corner). The card only asks for the toggle; the list model owns the ingredient.
FoodButton {
    id: card
    required property string name
    required property int calories
    required property bool isAdded
    // The page's haptics; none when null.
    property var haptics: null
    // Runs the toggle: flips the ingredient and clears the page's change badges.
    signal toggleRequested()

    Accessible.name: (isAdded ? "Remove " : "Add ") + name + ", " + calories + " calories"
    ringRadius: 18
    width: 100
    height: Math.min(128, Math.max(80, body.implicitHeight))
    onClicked: {
        if (card.haptics)
            card.haptics.tap()
        card.toggleRequested()
    }

    Rectangle {
        width: card.width
        height: card.height
        radius: 16
        color: Qt.rgba(Colors.inactiveColor.r, Colors.inactiveColor.g, Colors.inactiveColor.b,
                       card.isAdded ? 1.0 : 0.6)
        border.width: 1
        border.color: Colors.borderColor
        clip: true

        Column {
            id: body
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: card.isAdded ? 0 : -8
            topPadding: 8
            bottomPadding: 8
            spacing: 2
            Text {
                objectName: "ingredientName"
                width: parent.width - 16
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.name
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: card.isAdded ? Colors.primaryColor : Colors.figmaGray
            }
            Text {
                objectName: "ingredientCalories"
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(card.calories)
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                font.weight: Font.DemiBold
                font.strikeout: !card.isAdded
                color: card.isAdded ? Colors.primaryColor : Colors.figmaGray
            }
        }

        // Black, with the card's rounded bottom corners and square top ones.
        Rectangle {
            objectName: "addStrip"
            visible: !card.isAdded
            anchors.bottom: parent.bottom
            width: parent.width
            height: addText.implicitHeight + 4
            radius: 16
            color: "black"
            Rectangle {
                width: parent.width
                height: Math.min(parent.height, 16)
                color: "black"
            }
            Text {
                id: addText
                anchors.centerIn: parent
                text: "Add"
                color: "white"
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
            }
        }
    }

    Rectangle {
        objectName: "removeMark"
        visible: card.isAdded
        x: card.width - width + 5
        y: -5
        width: 20
        height: 20
        radius: 10
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.08)
        Image {
            anchors.centerIn: parent
            source: ImageAssets.url("SymbolXmark")
            sourceSize: Qt.size(10, 10)
        }
    }
}
