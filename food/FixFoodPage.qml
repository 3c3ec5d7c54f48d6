import QtQuick

// Placeholder for the correction page of a logged food: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var existingFood
    required property var pathModel
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "FixFoodPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: existingFood.name; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
