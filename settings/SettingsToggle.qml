import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// An on/off switch tinted with the primary colour, reachable with Tab and flipped with
// Space or Enter.
T.Switch {
    id: control

    implicitWidth: 75
    implicitHeight: 31
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text

    indicator: Rectangle {
        x: (control.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 51
        height: 31
        radius: height / 2
        color: control.checked ? Colors.primaryColor : "#E9E9EA"
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            width: 27
            height: 27
            radius: height / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.08)
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }

        FocusRing {
            shown: control.visualFocus
            radius: height / 2
        }
    }
    contentItem: Item {}
}
