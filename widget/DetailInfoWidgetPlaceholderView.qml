import QtQuick
import Brivo.Ui
import Brivo.Widget

// The medium widget's skeleton: an empty black ring, three grey dots and two tiles that
// open nothing.
Row {
    id: root

    spacing: 12
    leftPadding: Math.max(0, (width - implicitWidth) / 2)
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Calories and macronutrients not loaded yet")

    Item {
        width: 80
        height: 80
        anchors.verticalCenter: parent.verticalCenter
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

    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 21
                height: 21
                radius: 10.5
                color: Colors.borderColor
                Text {
                    anchors.centerIn: parent
                    text: "-"
                    font.family: Fonts.family
                    font.pixelSize: 9
                }
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: 78
        spacing: 8
        WidgetTile {
            width: 80
            height: 68
            caption: qsTr("Scan Food")
            icon: "ScanFoodIcon"
            iconWidth: 16
            iconHeight: 16
            shadowRadius: 0.5
            captionSize: Fonts.footnote
        }
        WidgetTile {
            width: 80
            height: 68
            caption: qsTr("Barcode")
            icon: "BarcodeIcon"
            iconWidth: 18
            iconHeight: 15
            shadowRadius: 1.0
            captionSize: Fonts.footnote
        }
    }
}
