import QtQuick
import Brivo.Ui

// Tells the user, as the app starts, that a log of recent changes beside the data file was
// set aside instead of used: what was kept and where the log is.
Item {
    id: root
    required property string notice
    readonly property AppAlert alert: noticeAlert

    AppAlert {
        id: noticeAlert
        objectName: "storeNoticeAlert"
        title: qsTr("Recent changes were set aside")
        message: root.notice
        cancelText: qsTr("OK")
    }
}
