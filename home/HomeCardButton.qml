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

    FocusRing {
        shown: control.visualFocus
        radius: control.cornerRadius + 3
    }
}
