import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui

// A page's menu in the app's own look: a white rounded panel with a soft shadow that
// fades in under its button. Its entries are AppMenuItems. Opened by the keyboard it
// marks no entry, so a key pressed twice never runs one: Down or Tab reaches them.
Menu {
    id: menu

    padding: 6

    // The control that had the keyboard when the menu opened (its button) has it again when
    // the menu closes and the focus would fall back to the page behind: after Esc, a click
    // beside the menu or an entry that leaves the page where it is.
    property Item opener: null
    onAboutToShow: opener = parent ? parent.Window.activeFocusItem : null
    onClosed: {
        const item = opener
        opener = null
        if (!item || !item.visible || !item.enabled || !parent)
            return
        const focused = parent.Window.activeFocusItem
        let fellOut = !focused
        for (let up = item.parent; up && !fellOut; up = up.parent)
            fellOut = up === focused
        if (fellOut)
            item.forceActiveFocus(InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 } }
    background: Rectangle {
        implicitWidth: 210
        radius: 14
        color: "white"
        border.width: 0.5
        border.color: Colors.borderColor
        // A soft shadow under the panel.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -4
            anchors.leftMargin: -2
            anchors.rightMargin: -2
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.08)
        }
    }
}
