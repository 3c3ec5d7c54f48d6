import QtQuick

// What a screen reader is told of something done out of the keyboard's way (a meal
// saved as its page closes): a notice it presents as it comes on, which neither takes the
// focus nor interrupts as an alert would, and nothing is drawn. say(text) tells it; a
// notice said again comes on again. It goes some seconds later.
Item {
    id: notice
    objectName: "readerNotice"

    property string text
    function say(message) {
        notice.visible = false
        notice.text = message
        notice.visible = message !== ""
        if (notice.visible)
            end.restart()
    }

    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: notice.text
    Timer { id: end; interval: 5000; onTriggered: notice.visible = false }
}
