import QtQuick
import Brivo.Ui

// A chooser card: the kind's icon on a white circle, its title and its subtitle.
CardButtonStyle {
    id: control

    property string iconName
    property string title
    property string subtitle

    implicitHeight: 90
    Accessible.name: title + ", " + subtitle

    Rectangle {
        width: control.width
        height: control.height
        radius: 16
        color: Colors.inactiveColor

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                radius: 17
                color: "white"
                Image {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    sourceSize: Qt.size(48, 48)
                    source: ImageAssets.url(control.iconName)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44
                spacing: 5
                Text {
                    width: parent.width
                    text: control.title
                    elide: Text.ElideRight
                    font.family: Fonts.family
                    font.pixelSize: Fonts.subheadline
                    font.weight: Font.Medium
                    color: Colors.primaryColor
                }
                Text {
                    width: parent.width
                    text: control.subtitle
                    elide: Text.ElideRight
                    font.family: Fonts.family
                    font.pixelSize: 13
                    color: Colors.primaryColor
                }
            }
        }
    }
    ringRadius: 19
}
