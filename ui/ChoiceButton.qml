import QtQuick
import QtQuick.Templates as T

// One choice of a set the page holds (an answer, a level, a chip, a segment): a radio
// button to a screen reader, checked while `selected`. A click, Space, Return and a
// reader's Press or Toggle all only report `clicked`; the page's handler makes the choice
// and the button shows what the page then holds, so no way of acting checks it behind the
// page's back. Give it its look (contentItem, background) and a focus ring.
//
// The choices beside it (its siblings) are its group: the arrow keys move the keyboard to
// the previous or next one and choose it, as in a group of radio buttons, and a screen
// reader hears where it stands in the group ("2 of 3") after what `detail` says of it.
// Tab enters the group once, at the chosen choice (the first where none is chosen yet), and
// leaves it with the next Tab; the others are reached by the arrows, by a click and by a
// reader, which still finds each of them focusable.
T.RadioButton {
    id: choice
    required property bool selected
    // What a screen reader is told of the choice beside its name (a second line).
    property string detail: ""
    readonly property bool isChoice: true

    // The group's choices on show, in order, and where this one stands among them.
    readonly property var group: parent ? Array.prototype.filter.call(parent.children,
                                                                      c => c.isChoice === true && c.visible) : []
    readonly property int position: group.indexOf(choice) + 1
    readonly property string positionText: position > 0 && group.length > 1
                                           ? qsTr("%1 of %2").arg(position).arg(group.length) : ""
    // Whether Tab stops here: the group's one stop.
    readonly property bool tabStop: {
        const enabled = group.filter(c => c.enabled)
        const chosen = enabled.find(c => c.selected)
        return (chosen || enabled[0]) === choice
    }

    // Never checked by the button's own press: `checked` follows the page alone.
    checkable: false
    autoExclusive: false
    checked: selected
    padding: 0
    spacing: 0
    hoverEnabled: false
    focusPolicy: tabStop ? Qt.StrongFocus : Qt.ClickFocus
    Accessible.focusable: true
    indicator: null
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    Accessible.description: detail !== "" && positionText !== "" ? detail + ", " + positionText
                                                                 : detail + positionText

    Keys.onPressed: event => {
        if (event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier))
            return
        // A choice that is not the group's stop has the keyboard when a reader moved it there
        // (or the page chose another under it). Tab and Shift+Tab leave the group from it as
        // from the stop: the item does not take part in the window's Tab order, so the
        // window would otherwise send the keyboard to its first or last stop.
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            const stop = choice.group.find(c => c.tabStop)
            if (!stop || stop === choice)
                return
            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
            const next = stop.nextItemInFocusChain(forward)
            if (!next || next === choice)
                return
            event.accepted = true
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            return
        }
        if (event.modifiers & Qt.ShiftModifier)
            return
        const step = event.key === Qt.Key_Down || event.key === Qt.Key_Right ? 1
                   : event.key === Qt.Key_Up || event.key === Qt.Key_Left ? -1 : 0
        if (step === 0)
            return
        // The group's ends hold the keyboard: the key does nothing there, and the page
        // under the group does not scroll by it either.
        event.accepted = true
        const next = choice.group[choice.group.indexOf(choice) + step]
        if (!next || !next.enabled)
            return
        next.forceActiveFocus(Qt.TabFocusReason)
        if (!next.selected)
            next.clicked()
    }
}
