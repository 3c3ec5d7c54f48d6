import QtQuick
import QtQuick.Templates as T

// One choice of a set the page holds (an answer, a level, a chip, a segment): a radio
// button to a screen reader, checked while `selected`. A click, Space, Return and a
// reader's Press or Toggle all only report `clicked`; the page's handler makes the choice
// and the button shows what the page then holds, so no way of acting checks it behind the
// page's back. Give it its look (contentItem, background) and a focus ring.
T.RadioButton {
    required property bool selected

    // Never checked by the button's own press: `checked` follows the page alone.
    checkable: false
    autoExclusive: false
    checked: selected
    padding: 0
    spacing: 0
    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    indicator: null
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
}
