import QtQuick
import Brivo.Ui
import Brivo.Onboarding

// The desired weight: the direction, the goal weight in large type and the ruler that
// sets the goal offset (goal weight minus current weight) in the weight's unit.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    required property int currentWeight
    required property int offset
    required property string unitText
    signal offsetPicked(int value)

    Text {
        id: title
        width: parent.width
        text: qsTr("What is your desired weight?")
        Accessible.role: Accessible.Heading; Accessible.name: text
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        color: Colors.primaryColor
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        width: parent.width
        spacing: 20
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: OnboardingFormat.directionLine(page.offset)
            Accessible.role: Accessible.StaticText; Accessible.name: text
            font.family: Fonts.family; font.pixelSize: Fonts.body
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: (page.currentWeight + page.offset) + " " + page.unitText
            Accessible.role: Accessible.StaticText; Accessible.name: text
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        }
        HorizontalPicker {
            width: parent.width
            height: 150
            existing: page.currentWeight + " " + page.unitText
            base: page.currentWeight
            offset: page.offset
            unit: page.unitText
            onPicked: (v) => page.offsetPicked(v)
        }
    }
}
