import QtQuick
import Brivo.Ui
import Brivo.Food

// One nutrient tile: icon, name, value and, when the last correction changed it, a badge
// with the change. The sharing variant has a smaller title and no edit mark.
Item {
    id: tile
    required property string name
    required property string imageName
    required property int change
    required property real value
    required property color color
    property bool isPreviewForSharing: false

    // Read as one line: its name, value and change.
    Accessible.role: Accessible.StaticText
    Accessible.name: name + " " + valueText.text + (badge.visible ? " " + changeText.text : "")

    implicitWidth: 160
    implicitHeight: 72

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "white"
        border.width: 1
        border.color: Colors.borderColor
    }

    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20
        spacing: 10

        Rectangle {
            width: 48
            height: 48
            radius: 16
            color: Colors.inactiveColor
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: ImageAssets.url(tile.imageName)
                sourceSize: Qt.size(40, 40)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 58
            spacing: 2
            Text {
                text: tile.name
                font.family: Fonts.family
                font.pixelSize: tile.isPreviewForSharing ? 12 : Fonts.headline
                color: Colors.primaryColor
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                width: parent.width
                height: implicitHeight
            }
            Row {
                width: parent.width
                spacing: 5
                Text {
                    id: valueText
                    objectName: "valueText"
                    text: FoodInput.macroValueText(tile.name, tile.value)
                    font.family: Fonts.family
                    font.pixelSize: Fonts.headline
                    font.weight: Font.DemiBold
                    color: Colors.primaryColor
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    width: Math.min(implicitWidth, parent.width - (badge.visible ? 30 : 0))
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                }
                Rectangle {
                    id: badge
                    objectName: "changeBadge"
                    visible: tile.change !== 0
                    height: 20
                    radius: 10
                    width: Math.max(0, parent.width - valueText.width - 5)
                    color: tile.color
                    anchors.verticalCenter: valueText.verticalCenter
                    Text {
                        id: changeText
                        anchors.fill: parent
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        text: FoodInput.changeText(tile.change)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 4
                        color: "white"
                    }
                }
            }
        }
    }

    Image {
        objectName: "editMark"
        visible: !tile.isPreviewForSharing
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        source: ImageAssets.url("SymbolPencilGray")
        sourceSize: Qt.size(12, 12)
    }
}
