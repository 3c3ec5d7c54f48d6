import QtQuick
import Brivo.App

// Placeholder for the onboarding flow: shows its name and inputs until the page is built.
Rectangle {
    id: page
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "OnboardingView"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: ""; font.pixelSize: 15; color: "#6D6D6D" }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        width: 300; height: 52; radius: 26
        color: "#1C1C1E"
        Accessible.role: Accessible.Button
        Accessible.name: "Finish onboarding"
        Text { anchors.centerIn: parent; text: "Finish onboarding"; color: "white"; font.pixelSize: 17 }
        MouseArea { anchors.fill: parent; onClicked: AppContext.preferences.onboarded = true }
    }
}
