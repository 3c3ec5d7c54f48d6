import QtQuick
import Brivo.Ui

// The motivation after the goal weight: "Losing 5 kg is a realistic target…", the
// amount in "CarbsColor", centred on the page.
Item {
    id: page

    required property int goalOffset
    required property int changeInGaol
    required property string unitText

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            text: (page.goalOffset > 0 ? "Gaining" : "Losing")
                  + " <font color=\"" + Colors.carbsColor + "\">" + page.changeInGaol + " " + page.unitText + "</font>"
                  + " is a realistic target. It’s not hard at all!"
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        }
        Item { width: 1; height: 20 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(302, parent.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("90% of users say that the change is obvious after using Brivo and it is not easy to rebound.")
            font.family: Fonts.family; font.pixelSize: Fonts.callout
        }
    }
}
