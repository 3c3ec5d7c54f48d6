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
    // alert as the app starts (the onboarding's first page, say) gives it back. Only while
    // the window is the active one: a window that lost the keyboard to another (a second
    // Brivo's alert) lets it go, rather than take it back and tell a screen reader of a
    // focus no key can reach; it has it again when it is active again.
    Connections {
        target: noticeAlert.opened ? root.Window.window : null
        function onActiveFocusItemChanged() { root.keepKeyboard() }
        function onActiveChanged() { root.keepKeyboard() }
    }
    function keepKeyboard() {
        if (noticeAlert.opened && root.Window.active && !noticeAlert.activeFocus)
            noticeAlert.forceActiveFocus(Qt.TabFocusReason)
    }
}
