import QtQuick
import Brivo.Ui

// One tip of the plan page: an icon and the tip on a white, outlined card.
Rectangle {
    id: card

    required property string imageName
    required property string tip
    required property int number

    width: parent ? parent.width : 300
    implicitHeight: 70
    radius: 10
    color: "white"
    border.width: 2
    border.color: Colors.borderColor

    Rectangle {
        id: icon
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40; radius: 12
        color: Colors.inactiveColor
        Text { anchors.centerIn: parent; text: card.number; font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true }
    }
    Text {
        anchors.left: icon.right; anchors.leftMargin: 10
        anchors.right: parent.right; anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        text: card.tip
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.DemiBold
    }
}
