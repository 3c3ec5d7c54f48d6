import QtQuick
import Brivo.Ui

// One step of the add-widget instructions: its number and text over an illustration.
Rectangle {
    id: root

    required property int index
    required property string detail
    required property string imageName

    implicitWidth: 311
    implicitHeight: 160
    radius: 22
    color: Colors.backgroundColor
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: (root.index + 1) + ". " + root.detail

    Image {
        anchors.fill: parent
        source: ImageAssets.url(root.imageName)
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(width * 2, height * 2)
        smooth: true
    }

    Column {
        x: 16
        y: 16
        width: 175
        height: parent.height - 32
        Text {
            text: root.index + 1
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: parent.height - 2 * 24 - detailText.height + 24 }
        Text {
            id: detailText
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.detail
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
            color: Colors.primaryColor
        }
    }
}
