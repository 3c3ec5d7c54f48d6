import QtQuick
import Brivo.Capture

// Placeholder for the camera page: shows its name and the mode it opened in, and closes
// without a result until the camera itself is built. The results go to handoff
// (setImage, barcodeData, scanLabel) before the page closes.
Rectangle {
    id: page
    required property var handoff
    readonly property int openedIn: CameraOpenStatusViewModel.initialOption
    color: "#111111"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "CameraView"; color: "white"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ["scan", "barcode", "label", "gallery"][page.openedIn] + " mode"
            color: "#BBBBBB"
            font.pixelSize: 15
        }
    }

    Text {
        x: 20; y: 20
        text: "✕"
        Accessible.role: Accessible.Button
        Accessible.name: "Close camera"
        color: "white"
        font.pixelSize: 24
        MouseArea { anchors.fill: parent; anchors.margins: -12; onClicked: CameraOpenStatusViewModel.open = false }
    }
}
