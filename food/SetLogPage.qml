import QtQuick

// Placeholder for the food log page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var originalFood
    required property var initialData
    required property int numPagesToPop
    required property var pathModel
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "SetLogPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: originalFood ? originalFood.name : "New food"; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
