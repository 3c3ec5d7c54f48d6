import QtQuick
import Brivo.Ui

// The page header of the saved-foods and add-context pages: a back arrow that closes the
// page and the title in bold at title-3 size.
Item {
    id: bar
    required property string title
    signal back()

    implicitWidth: 390
    implicitHeight: 56

    FoodButton {
        id: backButton
        objectName: "topBarBack"
        Accessible.name: "Back"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        ringRadius: 24
        onClicked: bar.back()
        Image {
            x: 10
            y: 10
            source: ImageAssets.url("SymbolArrowLeft")
            sourceSize: Qt.size(24, 24)
        }
    }

    Text {
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        elide: Text.ElideRight
        font.family: Fonts.family
        font.pixelSize: Fonts.title3
        font.bold: true
        color: Colors.primaryColor
    }
}
