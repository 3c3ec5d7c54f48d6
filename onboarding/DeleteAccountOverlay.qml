import QtQuick

// Placeholder for the delete-account confirmation: cancel and delete call their actions.
Item {
    id: overlay
    required property var cancelAction
    required property var deleteAction

    Rectangle { anchors.fill: parent; color: "black"; opacity: 0.4 }
    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.centerIn: parent
        width: 320; height: 200; radius: 20
        color: "white"
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 28; text: "DeleteAccountOverlay"; font.pixelSize: 20; font.weight: Font.DemiBold }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            spacing: 16
            Repeater {
                model: ["Cancel", "Delete"]
                Rectangle {
                    required property string modelData
                    required property int index
                    width: 120; height: 44; radius: 22
                    color: index === 0 ? "#EEEEEE" : "#E5484D"
                    Text { anchors.centerIn: parent; text: parent.modelData; color: parent.index === 0 ? "black" : "white"; font.pixelSize: 16 }
                    MouseArea { anchors.fill: parent; onClicked: parent.index === 0 ? overlay.cancelAction() : overlay.deleteAction() }
                }
            }
        }
    }
}
