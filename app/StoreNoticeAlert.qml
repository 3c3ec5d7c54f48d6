import QtQuick
import Brivo.App
import Brivo.Ui

// Tells the user, as the app starts, that a log of recent changes beside the data file was
// set aside instead of used (what was kept and where the log is), or that a meal being saved
// when the app last stopped was not saved. A screen reader hears it
// as an alert as it opens (once the window is active, its OK then); once it is read, the
// keyboard goes back to the screen behind.
Item {
    id: root
    required property string notice
    required property string title
    // The screen behind the notice.
    property Item screen: null
    readonly property AppAlert alert: noticeAlert

    AppAlert {
        id: noticeAlert
        objectName: "storeNoticeAlert"
        // Wide enough for a kept log's name on a line of its own, where the window allows.
        width: Math.min(460, (parent ? parent.width : 460) - 48)
        title: root.title
        // Its paths break only between folders.
        message: PathBreaks.wrappable(root.notice, messageFont.font, noticeAlert.availableWidth)
        cancelText: qsTr("OK")
        onClosed: if (root.screen) root.screen.forceActiveFocus(Qt.OtherFocusReason)
    }
    // The font the alert draws its message in.
    FontMetrics { id: messageFont; font.family: Fonts.family; font.pixelSize: 15 }

    // A reader hears the alert's message as it is, without the marks that place the breaks.
    Binding { target: noticeAlert.alertItem; property: "Accessible.description"; value: root.notice }
}
