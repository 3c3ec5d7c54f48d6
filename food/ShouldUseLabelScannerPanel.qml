import QtQuick
import Brivo.Ui

// The hint under an analysed food that a label scan would be more accurate.
Item {
    implicitWidth: 330
    implicitHeight: column.implicitHeight + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: "Limited accuracy. For packaged foods, use the label scanner"

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Colors.inactiveColor
    }
    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: ImageAssets.url("SymbolWarning")
            sourceSize: Qt.size(22, 22)
        }
        Column {
            id: column
            spacing: 2
            Text {
                text: "Limited accuracy"
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                font.bold: true
                color: Colors.primaryColor
            }
            Text {
                text: "For packaged foods, use the label scanner"
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: Colors.darkerGrayText
            }
        }
    }
}
