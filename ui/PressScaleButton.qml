import QtQuick
import QtQuick.Templates as T

// A button whose label shrinks about its centre while pressed and springs back when the
// press ends (tap or cancel). Colour, opacity and hit area stay as they are; the
// button's own action gives any haptic it needs. Put the label inside as children.
T.AbstractButton {
    id: control

    property real pressedScale: 0.95
    property int scaleDuration: 150
    // The corner radius of the focus ring, to follow the button's own shape.
    property real ringRadius: 10

    default property alias content: label.data
    readonly property real labelScale: pressed ? pressedScale : 1.0

    padding: 0
    hoverEnabled: false
    // Reachable with Tab; Space, Enter and Return press it, as they press every button.
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        id: label
        implicitWidth: childrenRect.x + childrenRect.width
        implicitHeight: childrenRect.y + childrenRect.height
        transformOrigin: Item.Center
        scale: control.shownScale
    }

    property real shownScale: labelScale
    Behavior on shownScale {
        NumberAnimation { duration: control.scaleDuration; easing.type: Easing.OutQuad }
    }

    // Shown only when the keyboard brought the focus here.
    FocusRing { shown: control.activeFocus; radius: control.ringRadius }
}
