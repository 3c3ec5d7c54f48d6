import QtQuick
import Brivo.Ui

// The ring around a control that has the keyboard focus; place it inside the control. It
// shows only while the keyboard is in use: a click or a drag that gave a control (a
// wheel, a ruler) the focus leaves no ring behind, and the next key brings it back on the
// control that has the focus, the one the key acts on. `shown` is the control's
// activeFocus (never its visualFocus, which a click followed by a key leaves false); any
// other look of the focus (a darker fill, a thicker border) goes with the ring: the same
// activeFocus && InputMode.keyboard.
Rectangle {
    property bool shown: parent ? parent.activeFocus : false
    anchors.fill: parent
    anchors.margins: -3
    radius: 10
    color: "transparent"
    border.width: 2
    border.color: "#3B82F6"
    visible: shown && InputMode.keyboard
    z: 100
}
