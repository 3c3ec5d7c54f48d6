import QtQuick

// Placeholder for the weight entry page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property int existing
    required property var submitAction
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "LogWeightPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "" + existing; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
