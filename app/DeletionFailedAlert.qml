import QtQuick
import Brivo.Ui

// What an account's end that failed part-way shows: the error, with a retry. A deletion's
// by default; a sign-out whose data could not all go gives its own title and actions (an
// object with errorMessage, dismissError() and retry(), as the deletion has).
Item {
    id: root
    required property var deletion
    property string title: qsTr("Your account was not deleted completely")
    property string alertName: "deletionFailedAlert"
    // What the keyboard goes back to as the alert closes: what asked for the end, where it
    // is still there (the account goes on, and so does its Settings page).
    property Item returnTo: null
    readonly property AppAlert alert: failedAlert

    AppAlert {
        id: failedAlert
        objectName: root.alertName
        title: root.title
        message: root.deletion.errorMessage
        cancelText: qsTr("Close")
        confirmText: qsTr("Try again")
        onCancelled: root.deletion.dismissError()
        onClosed: {
            if (root.returnTo && root.returnTo.visible && root.returnTo.enabled)
                root.returnTo.forceActiveFocus(Qt.OtherFocusReason)
        }
        onConfirmed: root.deletion.retry()
    }
}
