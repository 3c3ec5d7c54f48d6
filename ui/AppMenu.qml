import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui

// A page's menu in the app's own look: a white rounded panel with a soft shadow that
// fades in under its button. Its entries are AppMenuItems. However it is opened (a key, a
// click, a screen reader's Press), and however often, it marks no entry, so a key pressed
// twice never runs one: Down or Tab reaches them, or the pointer moved onto one.
Menu {
    id: menu

    padding: 6
    // A screen reader meets the menu as one node, its list of entries under the menu's
    // title (the name of the button it opens from): the panel around the list, an unnamed
    // menu of its own that has the focus whenever the list has it, is left out.
    Component.onCompleted: {
        if (contentItem && contentItem.parent)
            contentItem.parent.Accessible.ignored = true
    }

    // Whether the pointer has moved since the menu opened. A pointer resting where an entry
    // comes to lie would otherwise hover it as the menu appears, and a hovered entry takes
    // the keyboard: the next Return would run it unchosen. Entries follow the pointer only
    // once it moves.
    property double pointerMovesAtOpen: -1
    readonly property bool pointerMoved: InputMode.pointerMoves !== pointerMovesAtOpen

    // The control that had the keyboard when the menu opened (its button) has it again when
    // the menu closes and the focus would fall back to the page behind: after Esc, a click
    // beside the menu or an entry that leaves the page where it is.
    property Item opener: null
    // The list of entries takes the keyboard as the menu opens, no entry chosen: a screen
    // reader hears the menu open under its title (the name of the button it opens from),
    // and Down or Tab reaches the entries.
    onAboutToShow: {
        // The button the menu hangs from, which a click opens it with without taking the
        // keyboard first (a reader hears the menu open, not the button and then the menu,
        // both under one name); else whatever had the keyboard.
        let button = null
        for (let up = parent; up && !button; up = up.parent) {
            if (up.activeFocusOnTab && up.visible && up.enabled)
                button = up
        }
        opener = button ? button : parent ? parent.Window.activeFocusItem : null
        pointerMovesAtOpen = InputMode.pointerMoves
        // Nothing chosen from the last time it was open survives into this one: neither the
        // entry it ended on nor the keyboard inside it.
        currentIndex = -1
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                entry.focus = false
        }
        contentItem.focus = true
    }
    // An entry that ends the page the menu is on (Delete Food): the keyboard rests unheard
    // as the menu goes, so a reader hears it land once, where the page's end puts it, and
    // never on the closing menu; should the page stay, it goes back to the button.
    function leave() {
        KeyboardRest.untilHidden(menu.contentItem, menu.opener)
    }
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
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > menu.height : false
        clip: true
        currentIndex: menu.currentIndex
        // The menu moves between its entries itself.
        keyNavigationEnabled: false
        Accessible.role: Accessible.PopupMenu
        Accessible.name: menu.title
        // Esc gives the keyboard back to the button once the menu has gone, resting unheard
        // as it fades out, so the focus never rests on the page behind it on the way and a
        // reader is told the menu went first.
        Keys.onEscapePressed: {
            if (menu.opener && menu.opener.visible && menu.opener.enabled)
                KeyboardRest.untilHidden(menu.contentItem, menu.opener)
            menu.close()
        }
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
