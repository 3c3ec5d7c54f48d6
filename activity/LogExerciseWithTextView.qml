import QtQuick

// Placeholder for the described-workout page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var exercise
    required property var pathModel
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "LogExerciseWithTextView"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: exercise ? exercise.name : "New workout"; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
