import QtQuick

// Placeholder for the single-nutrient edit page: shows its name and inputs until the page is built.
Item {
    id: page
    required property var macroVal
    required property color color
    required property string macroLabel
    required property int currentVal
    required property string imageName
    required property int outOf
    Rectangle { anchors.fill: parent; color: "white" }

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "FixMacroPage"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: macroLabel + " of " + outOf; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
