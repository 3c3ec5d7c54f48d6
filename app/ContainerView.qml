import QtQuick
import Brivo.App
import Brivo.Services
import Brivo.Ui

// The window's root: onboarding, the sign-up page or the main view, by the onboarded
// flag and the sign-in state. Switching screens drops the state of the one left. Each
// screen is built from its file when it is shown, so the first frame compiles and
// creates only that one; it shows at once, and only a switch fades the new one in.
Item {
    id: root
    required property UserAuthModel auth
    readonly property int screen: container.screen
    readonly property Item content: loader.item

    readonly property ContainerViewModel container: AppContext.container

    Loader {
        id: loader
        anchors.fill: parent
        property bool switched: false
        onLoaded: {
            if (switched)
                fadeIn.restart()
            // The sign-up page has the keyboard under its title, as a page that opens does
            // (onboarding and the main view give it to their first page themselves).
            if (root.container.screen === ContainerViewModel.SignUp)
                item.forceActiveFocus(Qt.OtherFocusReason)
        }
        NumberAnimation { id: fadeIn; target: loader.item; property: "opacity"; from: 0; to: 1; duration: 250 }

        function show(screen) {
            // The screen going is hidden for good first, everything in it: the loader lets
            // go of it before destroying it, and an item let go of while still visible
            // itself is told to a screen reader as shown again (the sign-up page's buttons,
            // heard once more after the home page had the keyboard).
            Unloading.hide(loader.item)
            if (screen === ContainerViewModel.Onboarding)
                setSource("qrc:/qt/qml/Brivo/Onboarding/OnboardingView.qml",
                          { context: AppContext.onboarding, settingsServices: AppContext.settings,
                            environment: AppContext.environment })
            else if (screen === ContainerViewModel.SignUp)
                setSource("qrc:/qt/qml/Brivo/Onboarding/SignUpView.qml",
                          { auth: root.auth, signUpAction: null, loading: false })
            else
                setSource("qrc:/qt/qml/Brivo/App/MainView.qml", { auth: root.auth })
        }
    }
    // Between one screen (or onboarding step) and the next the keyboard rests on the loader
    // a moment. Nothing around it is known to a screen reader, so the moment is not heard:
    // the reader goes from what had the keyboard straight to the new screen.

    Connections {
        target: root.container
        function onScreenChanged() {
            deletingNotice.clear()
            deletedNotice.clear()
            loader.switched = true
            loader.show(root.container.screen)
        }
    }

    // An account deletion goes on while the screens change under it; its progress and any
    // failure show above whichever screen is up.
    readonly property var deletion: AppContext.accountDeletion
    // Both are built the first time a deletion needs them. While an account ends (deleted,
    // or signed out and its data still going) the window draws and answers, and the
    // progress holds the keyboard: nothing below is pressed twice.
    OnDemandLoader {
        anchors.fill: parent
        wanted: root.deletion.running || root.auth.ending
        keep: false
        page: "qrc:/qt/qml/Brivo/Ui/LoadingOverlay.qml"
        inputs: ({ objectName: "deletionProgress", holdsKeyboard: true,
                   text: root.deletion.running ? qsTr("Deleting your account") : qsTr("Signing out") })
    }
    OnDemandLoader {
        id: deletionFailed
        anchors.fill: parent
        function show() {
            wanted = true
            item.alert.open()
        }
        page: "qrc:/qt/qml/Brivo/App/DeletionFailedAlert.qml"
        inputs: ({ deletion: root.deletion, returnTo: root.deletionAskedFrom })
    }
    // What had the keyboard as the deletion began (the keyboard rests while it runs): the
    // failure's alert gives it back there.
    property Item deletionAskedFrom: null
    // A sign-out whose data could not all go from this device says so the same way, with
    // its retry, until it is done (at every start too).
    OnDemandLoader {
        id: signOutFailed
        anchors.fill: parent
        wanted: root.auth.signOutFailure !== ""
        keep: false
        page: "qrc:/qt/qml/Brivo/App/DeletionFailedAlert.qml"
        inputs: ({ title: qsTr("Signing out did not finish"), alertName: "signOutFailedAlert",
                   deletion: { errorMessage: root.auth.signOutFailure,
                               dismissError: () => root.auth.dismissEndFailure(),
                               retry: () => root.auth.retryEnd() } })
        onLoaded: item.alert.open()
    }
    Connections {
        target: root.deletion
        function onStateChanged() {
            if (root.deletion.failed)
                deletionFailed.show()
            else if (deletionFailed.item && deletionFailed.item.alert.opened)
                deletionFailed.item.alert.close()
            if (root.deletion.running && !deletingNotice.running) {
                const focused = root.Window.activeFocusItem
                root.deletionAskedFrom = focused && KeyboardRest.isRest(focused) ? KeyboardRest.returnTo(focused)
                                                                                : focused
                deletingNotice.say(qsTr("Deleting your account"))
            }
            deletingNotice.running = root.deletion.running
        }
        // The onboarding has come up by now, and has the keyboard: this is heard beside it.
        function onFinished(succeeded) {
            deletingNotice.clear()
            if (succeeded)
                deletedNotice.say(qsTr("Account deleted"))
        }
    }
    // What a reader is told of a deletion, where the keyboard is: one notice each, as a
    // reader reads a notice's words as it gets to it, and a quick deletion would have the
    // first read with the second's.
    ReaderNotice {
        id: deletingNotice
        property bool running: false
    }
    ReaderNotice { id: deletedNotice }

    // A start that set aside a log of changes beside the data file, or found a meal not
    // saved, says so above whichever screen is up.
    OnDemandLoader {
        anchors.fill: parent
        wanted: AppContext.store.logNotice !== ""
        page: "qrc:/qt/qml/Brivo/App/StoreNoticeAlert.qml"
        inputs: ({ notice: AppContext.store.logNotice, title: AppContext.store.logNoticeTitle, screen: loader })
        onLoaded: item.alert.open()
    }

    Component.onCompleted: {
        loader.show(container.screen)
        container.appeared()
        // A deletion this start carries on is said, or one it found unfinished named, from
        // the first frame.
        if (root.deletion.failed)
            deletionFailed.show()
        if (root.deletion.running) {
            deletingNotice.say(qsTr("Deleting your account"))
            deletingNotice.running = true
        }
    }
}
