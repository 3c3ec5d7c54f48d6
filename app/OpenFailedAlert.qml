import QtQuick
import Brivo.Ui

// Says so when an action could not open the store page it was meant to open.
Item {
    readonly property AppAlert alert: openFailedAlert

    AppAlert {
        id: openFailedAlert
        objectName: "openFailedAlert"
        title: "Could not open the store page"
        message: "No browser took the link, or no store page is configured for this installation."
        cancelText: "OK"
    }
}
