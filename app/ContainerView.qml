import QtQuick
import Brivo.App
import Brivo.Onboarding
import Brivo.Services
import Brivo.Ui

// The window's root: onboarding, the sign-up page or the main view, by the onboarded
// flag and the sign-in state. Switching screens drops the state of the one left.
Item {
    id: root
    required property UserAuthModel auth
    readonly property int screen: container.screen
    readonly property Item content: loader.item

    readonly property ContainerViewModel container: AppContext.container

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: container.screen === ContainerViewModel.Onboarding ? onboarding
                         : container.screen === ContainerViewModel.SignUp ? signUp : main
        onLoaded: fadeIn.restart()
        NumberAnimation { id: fadeIn; target: loader.item; property: "opacity"; from: 0; to: 1; duration: 250 }
    }

    Component { id: onboarding; OnboardingView { context: AppContext.onboarding; settingsServices: AppContext.settings } }
    Component {
        id: signUp
        SignUpView {
            auth: root.auth
            signUpAction: null
            loading: false
        }
    }
    Component { id: main; MainView { auth: root.auth } }

    // An account deletion goes on while the screens change under it; its progress and any
    // failure show above whichever screen is up.
    readonly property AccountDeletion deletion: AppContext.accountDeletion
    LoadingOverlay { objectName: "deletionProgress"; visible: root.deletion.running }
    AppAlert {
        id: deletionFailed
        objectName: "deletionFailedAlert"
        title: qsTr("Your account was not deleted completely")
        message: root.deletion.errorMessage
        cancelText: qsTr("Close")
        confirmText: qsTr("Try again")
        onCancelled: root.deletion.dismissError()
        onConfirmed: root.deletion.retry()
    }
    Connections {
        target: root.deletion
        function onStateChanged() {
            if (root.deletion.failed)
                deletionFailed.open()
            else if (deletionFailed.opened)
                deletionFailed.close()
        }
    }

    Component.onCompleted: container.appeared()
}
