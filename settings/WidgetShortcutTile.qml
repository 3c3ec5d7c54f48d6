import QtQuick
import Brivo.Ui

// One of the medium widget picture's shortcut tiles ("Scan Food", "Barcode"): an icon on
// a light circle over its label, on a white card. In the picture it does nothing.
Rectangle {
    id: root
    required property string label
    required property string icon
    property real shadowRadius: 1.0

    width: 80
    height: 68
    radius: 12
    color: "white"
    border.width: root.shadowRadius
    border.color: Qt.rgba(0, 0, 0, 0.10)
    Accessible.role: Accessible.StaticText
    Accessible.name: root.label

    Column {
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            radius: 16
            color: Colors.lightBorder
            Image {
                anchors.centerIn: parent
                width: root.icon === "BarcodeIcon" ? 18 : 16
                height: root.icon === "BarcodeIcon" ? 15 : 16
                source: ImageAssets.url(root.icon)
                sourceSize: Qt.size(width * 2, height * 2)
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            font.weight: Font.Medium
            color: "black"
        }
    }
}
