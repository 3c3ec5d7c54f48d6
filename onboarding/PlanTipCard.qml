import QtQuick
import Brivo.Ui

// One tip of the plan page: its picture and the tip on a white, outlined card.
Rectangle {
    id: card

    required property string imageName
    required property string tip
    // The tip's place in the list, for screen readers.
    required property int number

    width: parent ? parent.width : 300
    implicitHeight: 70
    radius: 10
    color: "white"
    border.width: 2
    border.color: Colors.borderColor
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Tip %1: %2").arg(card.number).arg(card.tip)

    Image {
        id: icon
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        sourceSize: Qt.size(80, 80)
        source: ImageAssets.url(card.imageName)
        Accessible.ignored: true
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
