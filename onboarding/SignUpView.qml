import QtQuick

// Placeholder for the sign-up page: shows its name and inputs until the page is built.
Rectangle {
    id: page
    required property var auth
    required property var signUpAction
    required property bool loading
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "SignUpView"; font.pixelSize: 22; font.weight: Font.DemiBold }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: ""; font.pixelSize: 15; color: "#6D6D6D" }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        width: 300; height: 52; radius: 26
        color: "#1C1C1E"
        Accessible.role: Accessible.Button
        Accessible.name: "Continue with Google"
        Text { anchors.centerIn: parent; text: "Continue with Google"; color: "white"; font.pixelSize: 17 }
        MouseArea { anchors.fill: parent; onClicked: page.auth.signInWithGoogle() }
    }
}
