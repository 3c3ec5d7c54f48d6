import QtQuick
import Brivo.Ui

// What an account deletion that failed part-way shows: the error, with a retry.
Item {
    required property var deletion
    readonly property AppAlert alert: failedAlert

    AppAlert {
        id: failedAlert
        objectName: "deletionFailedAlert"
        title: qsTr("Your account was not deleted completely")
        message: deletion.errorMessage
        cancelText: qsTr("Close")
        confirmText: qsTr("Try again")
        onCancelled: deletion.dismissError()
        onConfirmed: deletion.retry()
    }
}
