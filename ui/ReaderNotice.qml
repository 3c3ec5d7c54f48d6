import QtQuick

// What a screen reader is told of something done out of the keyboard's way (a meal
// saved as its page closes): a notice it presents as it comes on, which neither takes the
// focus nor interrupts as an alert would, and nothing is drawn. say(text) tells it; a
// notice said again comes on again. It stays until the screen changes (clear()) after the
// change it came with, so what is read as on show does not hang on a timer.
Item {
    id: notice
    objectName: "readerNotice"

    property string text
    // Said in this turn of the event loop: the change that comes with it keeps it.
    property bool fresh: false
    function say(message) {
        notice.visible = false
        notice.text = message
        notice.visible = message !== ""
        notice.fresh = true
        Qt.callLater(() => notice.fresh = false)
    }
    function clear() {
        if (!notice.fresh)
            notice.visible = false
    }

    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: notice.text
}
