import QtQuick
import Brivo.Ui

// A short message over the foot of a page that fades after a few seconds: what a link or
// an action that could not be carried out says. Put it in the page; show(text) shows it.
Rectangle {
    id: notice

    property string text
    function show(message) {
        notice.text = message
        timer.restart()
    }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 110
    width: Math.min((parent ? parent.width : 360) - 40, label.implicitWidth + 32)
    height: label.implicitHeight + 20
    radius: 12
    color: "#1C1C1E"
    z: 50
    // On show (and so heard as an alert) only while it has something to say: hidden from the
    // start, before any binding runs, and shown as it fades in. Shown by a binding, it would
    // count as shown for a moment as it is built or moved over the window, which a screen
    // reader hears as an alert without words.
    visible: false
    opacity: notice.text !== "" && timer.running ? 0.95 : 0
    onOpacityChanged: notice.visible = notice.opacity > 0 && notice.text !== ""
    Behavior on opacity { NumberAnimation { duration: 150 } }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice.text

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, notice.width - 32)
        wrapMode: Text.WordWrap
        text: notice.text
        font.family: Fonts.family
        font.pixelSize: Fonts.footnote
        color: "white"
    }
    Timer { id: timer; interval: 4000 }
}
