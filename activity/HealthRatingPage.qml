import QtQuick

// Placeholder for a food's health-score page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var rating
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "HealthRatingPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Score " + rating.rating; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
