import QtQuick

// Placeholder for the exercise intensity page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var exercise
    required property bool isHereForEditing
    required property var pathModel
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "SetExerciseIntensityView"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: exercise.name; font.pixelSize: 15; color: "#6D6D6D" }
    }
}
