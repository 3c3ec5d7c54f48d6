import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// A button of the capture pages without a pressed-state animation: reachable with Tab,
// pressed with Space or Return, named for screen readers, ringed while it has the focus.
T.AbstractButton {
    id: control

    property real focusRadius: Math.min(width, height) / 2

    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    FocusRing {
        objectName: "focusRing"
        shown: control.activeFocus
        radius: control.focusRadius + 3
    }
}
