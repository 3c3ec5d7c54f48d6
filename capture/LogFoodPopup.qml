import QtQuick
import Brivo.Capture

// Placeholder for the log-food popup: a dimmed screen with the four options; the two
// that go through the camera-open state work, a tap elsewhere closes it.
Item {
    id: popup
    required property var pathModel

    function closeThen(action) {
        CameraOpenStatusViewModel.showPopup = false
        if (action)
            delay.action = action, delay.restart()
    }

    Timer { id: delay; property var action; interval: 300; onTriggered: action() }

    Rectangle { anchors.fill: parent; color: "#000000"; opacity: 0.45 }
    MouseArea { anchors.fill: parent; Accessible.ignored: true; onClicked: popup.closeThen(null) }

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 120
        columns: 2
        spacing: 12
        Repeater {
            model: ["Log exercise", "Saved foods", "Describe food", "Scan food"]
            Rectangle {
                required property string modelData
                required property int index
                width: 170; height: 110; radius: 16
                color: "white"
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Text { anchors.centerIn: parent; text: parent.modelData; font.pixelSize: 16 }
                MouseArea {
                    anchors.fill: parent
                    onClicked: popup.closeThen(index === 2 ? () => CameraOpenStatusViewModel.showLogWithText = true
                                               : index === 3 ? () => CameraOpenStatusViewModel.open = true : null)
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 370
        text: "LogFoodPopup"
        color: "white"
        font.pixelSize: 22
        font.weight: Font.DemiBold
    }
}
