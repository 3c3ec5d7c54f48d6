import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// A card that is one button: shrinks to 95 % while pressed, takes keyboard focus (Tab)
// and activates with Space or Enter, drawing a focus ring while focused.
T.AbstractButton {
    id: control

    property real cornerRadius: 16
    default property alias content: holder.data

    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height


    contentItem: Item {
        id: holder
        transformOrigin: Item.Center
        scale: control.pressed ? 0.95 : 1.0
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }

    // Before the card goes: a key that removes it (Delete, or Space on its corner button)
    // takes the keyboard on to the stop after the card, which is brought into view; a
    // click leaves the page where it is, and hands the focus, if the card had it, to the
    // page, never to a neighbour that would be scrolled to.
    function handOffFocus() {
        const within = item => {
            for (let it = item; it; it = it.parent) {
                if (it === control)
                    return true
            }
            return false
        }
        if (!within(control.Window.activeFocusItem))
            return
        if (InputMode.keyboard) {
            let next = control.nextItemInFocusChain(true)
            for (let i = 0; next && within(next) && i < 20; ++i)
                next = next.nextItemInFocusChain(true)
            if (next && !within(next)) {
                next.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        FocusReturn.toPage(control)
    }

    FocusRing {
        shown: control.activeFocus
        radius: control.cornerRadius + 3
    }
}
