import QtQuick

// Placeholder for the height-and-weight page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property bool showHeight
    required property var submitAction
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "HeightWeightDetailsPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: showHeight ? "Height and weight" : "Weight"; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
