import QtQuick
import Brivo.Ui
import Brivo.Services

// "Create an account" with the two sign-in buttons. A tap raises the caller's busy flag
// and starts that sign-in: through the caller's handler when it gives one (the
// onboarding), else straight on the sign-in model (the root view, which follows the
// signed-in user itself).
Rectangle {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    required property UserAuthModel auth
    // function(provider) with provider "apple" or "google", or null.
    required property var signUpAction
    required property bool loading
    signal loadingRequested()

    color: "white"

    function signIn(provider) {
        page.loadingRequested()
        if (page.signUpAction)
            page.signUpAction(provider)
        else if (provider === "apple")
            page.auth.signInWithApple()
        else
            page.auth.signInWithGoogle()
    }

    Text {
        id: title
        width: parent.width
        wrapMode: Text.WordWrap
        text: qsTr("Create an account")
        Accessible.role: Accessible.Heading; Accessible.name: text
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
    }

    Column {
        anchors.top: title.bottom
        anchors.topMargin: Math.max(16, (page.height - title.height - height) / 2)
        width: parent.width
        spacing: 16
        Repeater {
            model: [
                { provider: "apple", text: qsTr("Sign in with Apple"), dark: true, mark: "AppleLogoImage" },
                { provider: "google", text: qsTr("Sign in with Google"), dark: false, mark: "GoogleLogoImage" }
            ]
            NoTapAnimationStyle {
                id: button
                required property var modelData
                width: parent.width
                Accessible.name: modelData.text
                onClicked: page.signIn(modelData.provider)
                Rectangle {
                    width: parent.width
                    height: 62
                    radius: 40
                    color: button.modelData.dark ? "black" : "white"
                    border.width: button.modelData.dark ? 0 : 2
                    border.color: "black"
                    Row {
                        anchors.centerIn: parent
                        spacing: 20
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            height: 30
                            width: 30
                            sourceSize: Qt.size(60, 60)
                            fillMode: Image.PreserveAspectFit
                            source: Qt.resolvedUrl("assets/" + button.modelData.mark + ".svg")
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: button.modelData.text
                            color: button.modelData.dark ? "white" : "black"
                            font.family: Fonts.family; font.pixelSize: Fonts.title3; font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
