import QtQuick
import Brivo.Ui

// One testimonial: the reviewer's picture, name and five stars over the review.
Rectangle {
    id: card

    required property string name
    required property string review
    required property string profileImage

    width: parent ? parent.width : 300
    implicitHeight: body.implicitHeight + 24
    radius: 20
    color: Qt.rgba(Colors.accentColor.r, Colors.accentColor.g, Colors.accentColor.b, 0.5)

    Column {
        id: body
        x: 25; y: 12
        width: parent.width - 50
        spacing: 12
        Row {
            spacing: 10
            Image {
                width: 40; height: 40
                sourceSize: Qt.size(80, 80)
                source: ImageAssets.url(card.profileImage)
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: card.name; color: "white"; font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true; Accessible.role: Accessible.StaticText; Accessible.name: text }
            Row {
                objectName: "reviewStars"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("5 out of 5 stars")
                Repeater { model: 5; Star { width: Fonts.body; height: Fonts.body } }
            }
        }
        Text {
            width: parent.width
            text: card.review
            Accessible.role: Accessible.StaticText; Accessible.name: text
            wrapMode: Text.WordWrap
            color: "white"
            font.family: Fonts.family; font.pixelSize: Fonts.body
        }
    }
}
