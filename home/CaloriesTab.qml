import QtQuick
import Brivo.Home
import Brivo.Ui

// The wide summary card: calories left (or over) against the goal, the calories burned
// that count towards it, and a ring of what was eaten less what was burned.
Rectangle {
    id: root

    // The day's figures (DayFigures) as the day's log computed them: what was eaten and
    // burned, the goal, what is left, and whether the burned calories count.
    //
    // Which figures a binding on the card reads: the day's figures by name from
    // `root.figures` (`root.figures.burnedCalories`), or what the card draws of them from
    // the model's outputs (`card.figureText`, `card.over`, `card.badgeText`,
    // `card.readerName`...). Never `card.figures`: it is the model's own copy, written
    // from `root.figures` by the binding below and notified with every output at once, so
    // a binding that reads it and reaches the card's inputs again makes a binding loop.
    required property var figures
    required property bool loading

    // What the card draws of those figures.
    CaloriesCardModel {
        id: card
        figures: root.figures
    }

    implicitHeight: 130
    radius: 20
    color: "white"
    border.width: 1
    border.color: Colors.borderColor
    Accessible.name: card.readerName

    // The card's shadow, 4 down.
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
        anchors.left: parent.left
        anchors.leftMargin: 30
        anchors.right: ring.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "caloriesFigure"
            text: card.figureText === "" ? "–" : card.figureText
            font.family: Fonts.family
            font.pixelSize: 45
            font.bold: true
            color: Colors.primaryColor
            opacity: root.loading ? 0 : 1
            // Set smaller for a long figure, and cut with an ellipsis past that: never drawn
            // under the ring.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 24
            elide: Text.ElideRight
            width: parent.width
        }

        // The label, then the burned badge beside it where it fits whole, else under it: a
        // narrow card moves the badge rather than shrinking its figure out of sight. Only a
        // column narrower than the badge itself sets the figure smaller.
        Item {
            id: labelRow
            objectName: "labelRow"
            readonly property real badgeWidth: 4.5 + 24 + 3 + badgeText.implicitWidth + 8.5
            readonly property bool badgeBelow: label.width + 10 + badgeWidth > width
            width: parent.width
            height: badgeBelow ? label.height + 4 + badge.height : Math.max(label.height, badge.height)
            Row {
                id: label
                y: labelRow.badgeBelow ? 0 : (labelRow.height - height) / 2
                Text {
                    text: card.over ? "Calories" : "Calories left"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.primaryColor
                }
                Text {
                    visible: card.over
                    text: " over"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    font.bold: true
                    color: Colors.primaryColor
                }
            }
            Rectangle {
                id: badge
                objectName: "burnedBadge"
                x: labelRow.badgeBelow ? 0 : label.width + 10
                y: labelRow.badgeBelow ? label.height + 4 : (labelRow.height - height) / 2
                opacity: card.badgeVisible ? 1 : 0
                width: Math.max(0, Math.min(labelRow.badgeWidth, parent.width - x))
                height: 25
                radius: height / 2
                color: Colors.inactiveColor
                clip: true
                Rectangle {
                    x: 4.5
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24; radius: 12
                    color: "white"
                    Image {
                        anchors.centerIn: parent
                        width: 16; height: 16
                        sourceSize: Qt.size(32, 32)
                        source: ImageAssets.url("WeightLiftIcon")
                    }
                }
                Text {
                    id: badgeText
                    objectName: "burnedText"
                    x: 4.5 + 24 + 3
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(1, badge.width - x - 8.5)
                    text: card.badgeText
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption2
                    font.bold: true
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.max(1, Math.round(Fonts.caption2 * 0.6))
                    elide: Text.ElideRight
                    color: Colors.primaryColor
                }
            }
        }
    }

    Item {
        id: ring
        objectName: "calorieRing"
        width: 100
        height: 100
        anchors.right: parent.right
        anchors.rightMargin: 30
        anchors.verticalCenter: parent.verticalCenter

        CircularProgressView {
            anchors.fill: parent
            anchors.margins: 4.5
            progress: card.ringFraction
            thickness: 9
            color: Colors.primaryColor
        }
        Rectangle {
            anchors.centerIn: parent
            width: 40; height: 40; radius: 20
            color: Colors.inactiveColor
            Image {
                anchors.centerIn: parent
                width: 20; height: 20
                sourceSize: Qt.size(40, 40)
                source: ImageAssets.url("Calorie")
            }
        }
    }
}
