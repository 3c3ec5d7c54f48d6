import QtQuick

// Placeholder for the birth-date page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var submitAction
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "BirthdayDetailsPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: ""; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
