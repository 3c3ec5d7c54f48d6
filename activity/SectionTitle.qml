import QtQuick
import Brivo.Ui

// An icon and a bold title over a section of the intensity page.
Row {
    property string icon
    property string title

    spacing: 8
    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        sourceSize: Qt.size(40, 40)
        source: ImageAssets.url(parent.icon)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.title
        Accessible.role: Accessible.Heading; Accessible.name: text
        font.family: Fonts.family
        font.pixelSize: Fonts.headline
        font.bold: true
        color: Colors.primaryColor
    }
}
