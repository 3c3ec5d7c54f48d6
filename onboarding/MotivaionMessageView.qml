import QtQuick
import Brivo.Ui

// The motivation after the goal weight: "Losing 5 kg is a realistic target…", the
// amount in "CarbsColor", centred on the page.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: motivation.words
    Accessible.description: qsTr("90% of users say that the change is obvious after using Brivo and it is not easy to rebound.")

    required property int goalOffset
    required property int changeInGaol
    required property string unitText

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        Text {
            id: motivation
            readonly property string lead: page.goalOffset > 0 ? "Gaining" : "Losing"
            readonly property string amount: page.changeInGaol + " " + page.unitText
            readonly property string rest: " is a realistic target. It’s not hard at all!"
            // The words without the colour's markup, as a screen reader reads them.
            readonly property string words: lead + " " + amount + rest
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            text: lead + " <font color=\"" + Colors.carbsColor + "\">" + amount + "</font>" + rest
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
            Accessible.role: Accessible.Heading; Accessible.name: words
        }
        Item { width: 1; height: 20 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(302, parent.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("90% of users say that the change is obvious after using Brivo and it is not easy to rebound.")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            font.family: Fonts.family; font.pixelSize: Fonts.callout
        }
    }
}
