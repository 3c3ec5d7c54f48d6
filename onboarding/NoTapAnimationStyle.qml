import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// A button that reacts to a plain tap and shows no pressed look: the whole rectangle of
// its label takes the tap. Tab reaches it; Space, Enter and Return press it.
T.AbstractButton {
    id: control

    default property alias content: label.data

    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    contentItem: Item {
        id: label
        implicitWidth: childrenRect.x + childrenRect.width
        implicitHeight: childrenRect.y + childrenRect.height
    }

    FocusRing { shown: control.activeFocus }
}
