import QtQuick
import Brivo.Ui
import Brivo.Ring

// The calories ring of the widget cards: filled by what was eaten of the goal, with the
// calories left (or over, in bold) in its middle. One drawing for the app's previews,
// the progress views and the widget program.
Item {
    id: root

    // Decimal text keeps every digit of a 64-bit figure; a number works up to 2^53.
    required property var totalCaloriesGoal
    required property var caloriesLeft
    // The widget's small ring draws its figure a size smaller.
    property real numberPixelSize: Fonts.title1
    readonly property alias figures: figures

    implicitWidth: 100
    implicitHeight: 100
    Accessible.role: Accessible.ProgressBar
    Accessible.name: figures.caloriesText + " Calories " + figures.stateWord
    Accessible.description: figures.summary

    DetailInfoCaloriesModel {
        id: figures
        totalCaloriesGoal: root.totalCaloriesGoal
        caloriesLeft: root.caloriesLeft
    }

    CircularProgressView {
        anchors.fill: parent
        progress: figures.progress
        thickness: 7
        color: Colors.accentColor
    }

    Column {
        anchors.centerIn: parent
        spacing: 0
        height: 33

        Text {
            objectName: "caloriesNumber"
            anchors.horizontalCenter: parent.horizontalCenter
            text: figures.caloriesText
            font.family: Fonts.family
            font.pixelSize: root.numberPixelSize
            font.bold: true
            color: Colors.accentColor
        }
        Text {
            objectName: "caloriesLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.StyledText
            text: qsTr("Calories ") + (figures.isOver ? "<b>over</b>" : "left")
            font.family: Fonts.family
            font.pixelSize: 10
            color: Colors.darkerGrayText
        }
    }
}
