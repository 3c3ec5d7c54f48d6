import QtQuick
import Brivo.Capture
import Brivo.Ui

// One camera mode: its icon in a circle and its title, on a white tile that is opaque
// when the mode is selected.
CaptureButton {
    id: button

    required property int option
    property bool isSelected: false
    property var tapAction: null
    // The tile's size follows the window, as a share of the screen.
    property real screenWidth: 390
    property real screenHeight: 844

    text: CaptureCatalog.optionTitle(option)
    focusRadius: 12
    implicitWidth: screenWidth * 0.217
    implicitHeight: screenHeight * 0.06 + 16
    onClicked: if (tapAction) tapAction()

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(1, 1, 1, button.isSelected ? 1 : 0.7)
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        Column {
            anchors.centerIn: parent
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 34
                height: 34
                radius: 17
                color: Qt.rgba(Colors.inactiveColor.r, Colors.inactiveColor.g, Colors.inactiveColor.b,
                               button.isSelected ? 1 : 0.1)
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                Image {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    sourceSize: Qt.size(36, 36)
                    source: ImageAssets.url(CaptureCatalog.optionIcon(button.option))
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: button.width + 8
                horizontalAlignment: Text.AlignHCenter
                text: button.text
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                font.weight: Font.Medium
                color: Colors.primaryColor
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 1
                elide: Text.ElideNone
            }
        }
    }
}
