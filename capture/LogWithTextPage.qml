import QtQuick

// Placeholder for the meal-description page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var initialText
    required property var submitAction
    required property var dismissAction
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "LogWithTextPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: initialText || ""; font.pixelSize: 15; color: "#6D6D6D" }
    }

    Text {
        x: 20; y: 16
        text: "‹ Back"
        Accessible.role: Accessible.Button
        Accessible.name: "Back"
        font.pixelSize: 17
        MouseArea { anchors.fill: parent; onClicked: page.dismissAction() }
    }
}
