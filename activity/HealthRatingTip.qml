import QtQuick
import Brivo.Ui

// One tip of a health rating: the bullet picture and the text beside it.
Row {
    id: root

    required property string tip

    spacing: 10
    Image {
        width: 48
        height: 48
        sourceSize: Qt.size(96, 96)
        source: ImageAssets.url("HealthRatingBullet")
    }
    Text {
        width: root.width - 58
        anchors.verticalCenter: parent.verticalCenter
        text: root.tip
        Accessible.role: Accessible.StaticText; Accessible.name: text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.family: Fonts.family
        font.pixelSize: Fonts.body
        color: Colors.primaryColor
    }
}
