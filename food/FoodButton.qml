import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// A button of the food pages: reachable with Tab, pressed with Space or Enter, shows a
// ring while it has keyboard focus and shrinks its label to pressedScale while pressed.
// Put the label inside as children; give it an accessible name.
T.AbstractButton {
    id: control

    property real pressedScale: 1.0
    property real ringRadius: 12
    // The ring lies 3 points outside the button; a button that fills something clipping
    // it draws its ring inside instead (a positive margin).
    property real ringMargin: -3
    default property alias content: label.data

    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding


    contentItem: Item {
        id: label
        implicitWidth: childrenRect.x + childrenRect.width
        implicitHeight: childrenRect.y + childrenRect.height
        scale: control.pressed ? control.pressedScale : 1.0
        Behavior on scale { NumberAnimation { duration: 80; easing.type: Easing.OutQuad } }
    }

    FocusRing {
        parent: control
        shown: control.activeFocus
        radius: control.ringRadius
        anchors.margins: control.ringMargin
    }
}
