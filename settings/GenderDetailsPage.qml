import QtQuick

// Placeholder for the gender page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var submitAction
    required property string gender
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "GenderDetailsPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: gender; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
