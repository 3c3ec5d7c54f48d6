import QtQuick
import Brivo.Ui
import Brivo.Platform
import Brivo.Activity

// The "Log Exercise" page: one card per exercise kind; a card opens the page for a new
// exercise of that kind on the selected day.
Rectangle {
    id: page

    required property var pathModel
    required property var selectedDay
    property var preferences: null

    color: "white"
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: "Log Exercise"

    LogExerciseViewModel {
        id: vm
        pathModel: page.pathModel
        selectedDay: page.selectedDay
        preferences: page.preferences
        haptics: Haptics
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 72
        CircleButton {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            iconName: "ArrowLeft"
            Accessible.name: "Back"
            onClicked: if (page.pathModel) page.pathModel.removeLast(1)
        }
        Text {
            anchors.centerIn: parent
            text: "Exercise"
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
            color: Colors.primaryColor
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        Text {
            id: heading
            y: 16
            text: "Log Exercise"
            font.family: Fonts.family
            font.pixelSize: Fonts.largeTitle
            font.bold: true
            color: Colors.primaryColor
        }

        // One third of the free height above the cards, two thirds below.
        Column {
            id: cards
            width: parent.width
            readonly property real free: Math.max(0, body.height - heading.y - heading.height - height)
            y: heading.y + heading.height + free / 3
            spacing: 14
            Repeater {
                model: vm.cards
                OptionSelectorCard {
                    required property var modelData
                    width: cards.width
                    iconName: modelData.icon
                    title: modelData.title
                    subtitle: modelData.subtitle
                    onClicked: vm.startExercise(modelData.type)
                }
            }
        }
    }
}
