import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// A button of the settings pages: reachable with Tab, pressed with Space or Enter, with a
// visible focus ring, and optionally shrinking while pressed (the card style). Put the
// label inside as children; `text` is what a screen reader says.
T.AbstractButton {
    id: control

    property real pressedScale: 1.0
    property real focusRadius: 8
    default property alias content: label.data

    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Item {
        id: label
        implicitWidth: childrenRect.x + childrenRect.width
        implicitHeight: childrenRect.y + childrenRect.height
        transformOrigin: Item.Center
        scale: control.shownScale
    }

    property real shownScale: control.pressed ? control.pressedScale : 1.0
    Behavior on shownScale {
        NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
    }

    // The focus ring sits behind the label, around the whole button.
    background: Item {
        FocusRing {
            shown: control.activeFocus
            radius: control.focusRadius + 3
        }
    }
}
