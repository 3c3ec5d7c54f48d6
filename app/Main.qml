import QtQuick
import QtQuick.Window

Window {
    width: 390
    height: 844
    visible: true
    title: "Brivo"
    color: "white"

    Text {
        anchors.centerIn: parent
        text: "Brivo"
        font.pixelSize: 28
    }
}
