import QtQuick
import Brivo.Ui

// The white screen with the app's banner while the page list is fetched.
Rectangle {
    id: view

    color: "white"
    Text {
        anchors.centerIn: parent
        width: view.width * 199 / 393
        height: view.height * 56 / 852
        text: "Brivo"
        fontSizeMode: Text.Fit
        minimumPixelSize: 12
        font.pixelSize: 200
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Fonts.family
        font.bold: true
        color: Colors.primaryColor
    }
}
