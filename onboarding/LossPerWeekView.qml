import QtQuick
import Brivo.Ui

// How fast to reach the goal: the weekly rate on a slider, in the weight's unit.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    required property int goalOffset
    required property string unitText
    required property real selectedWeight
    required property var range
    signal ratePicked(real value)

    Text {
        id: title
        width: parent.width
        text: qsTr("How fast do you want to reach your goal?")
        Accessible.role: Accessible.Heading; Accessible.name: text
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        color: Colors.primaryColor
    }
    RateBlock {
        anchors.top: title.bottom
        anchors.topMargin: Math.max(16, (page.height - title.height - implicitHeight) / 2)
        width: parent.width
        goalOffset: page.goalOffset
        unitText: page.unitText
        rate: page.selectedWeight
        range: page.range
        onRatePicked: (v) => page.ratePicked(v)
    }
}
