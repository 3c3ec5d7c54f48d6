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
    // The room inside the ring at the height of the figure and its label: a figure too
    // long for it is set smaller, down to a size still read, and cut with an ellipsis past
    // that, so it never spills over the ring or what lies beside it.
    readonly property real innerWidth: {
        const r = Math.min(width, height) / 2 - 7 - 2
        const h = 33 / 2
        return r > h ? 2 * Math.sqrt(r * r - h * h) : 0
    }

    implicitWidth: 100
    implicitHeight: 100
    Accessible.role: Accessible.ProgressBar
    // The ring's fill as a reader's value: the share of the goal eaten, in percent.
    readonly property int value: Math.round(Math.max(0, Math.min(1, figures.progress)) * 100)
    readonly property int minimumValue: 0
    readonly property int maximumValue: 100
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
        width: root.innerWidth
        height: 33

        Text {
            objectName: "caloriesNumber"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: figures.caloriesText
            font.family: Fonts.family
            font.pixelSize: root.numberPixelSize
            font.bold: true
            color: Colors.accentColor
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(8, Math.round(root.numberPixelSize * 0.5))
            elide: Text.ElideRight
        }
        Text {
            objectName: "caloriesLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            textFormat: Text.StyledText
            text: qsTr("Calories ") + (figures.isOver ? "<b>over</b>" : "left")
            font.family: Fonts.family
            font.pixelSize: 10
            color: Colors.darkerGrayText
        }
    }
}
