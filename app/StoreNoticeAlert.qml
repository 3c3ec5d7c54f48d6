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

    // The alert keeps the keyboard while it is up: a screen that takes it beneath the
    // alert as the app starts (the onboarding's first page, say) gives it back.
    Connections {
        target: noticeAlert.opened ? root.Window.window : null
        function onActiveFocusItemChanged() {
            if (noticeAlert.opened && !noticeAlert.activeFocus)
                noticeAlert.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
