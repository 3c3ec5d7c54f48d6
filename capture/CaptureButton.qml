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
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: control.focusRadius + 3
        color: "transparent"
        border.width: 2
        border.color: "#4A90E2"
        visible: control.visualFocus && InputMode.keyboard
        z: 10
    }
}
