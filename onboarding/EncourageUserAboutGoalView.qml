import QtQuick
import Brivo.Ui

// "You have great potential to crush your goal" over a weight-transition picture for
// losing or gaining; nothing below the title when keeping the weight.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    required property string goalType

    Text {
        id: title
        width: parent.width
        text: qsTr("You have great potential to crush your goal")
        Accessible.role: Accessible.Heading; Accessible.name: text
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        color: Colors.primaryColor
    }
    TransitionChart {
        visible: page.goalType !== "Maintain"
        gaining: page.goalType === "Gain weight"
        anchors.top: title.bottom
        anchors.topMargin: Math.max(16, (page.height - title.height - height) / 2)
        width: parent.width
        height: Math.min(width * 0.75, page.height - title.height - 32)
    }
}
