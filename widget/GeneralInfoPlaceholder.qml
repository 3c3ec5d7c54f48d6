import QtQuick
import Brivo.Ui
import Brivo.Widget

// The small widget's skeleton: an empty black ring with "-" and a pill that opens nothing.
Column {
    id: root

    spacing: 8
    topPadding: Math.max(0, (height - 80 - 8 - 38) / 2)
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Calories not loaded yet")

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 80
        height: 80
        PlaceholderRing {
            anchors.fill: parent
            thickness: 9
        }
        Text {
            anchors.centerIn: parent
            text: "-"
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: placeholderRow.implicitWidth + 8
        height: 38
        radius: height / 2
        color: Colors.primaryColor
        Row {
            id: placeholderRow
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                width: 22
                height: 22
                radius: 11
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    anchors.centerIn: parent
                    text: "+"
                    font.family: Fonts.family
                    font.pixelSize: 16
                    font.bold: true
                    color: "black"
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 8
                text: qsTr("Log your food")
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                font.bold: true
                color: "white"
            }
        }
    }
}
