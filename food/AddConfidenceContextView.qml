import QtQuick

// Placeholder for the page that adds context to a food's analysis: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var existingFood
    required property var contextAction
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "AddConfidenceContextView"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: existingFood.name; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
