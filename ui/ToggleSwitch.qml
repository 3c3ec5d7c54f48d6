import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// The on/off switch of every page, tinted with the primary colour, reachable with Tab. It
// is a check box to a screen reader and shows what the
// page holds (`isOn`); a click, Space, Enter or a reader's Press or Toggle asks the page to
// switch it (`switched`), and the switch then shows the page's answer, so it never stays
// on while the page said no.
T.Switch {
    id: control

    property bool isOn: false
    signal switched(bool on)

    checked: isOn
    // The switch has flipped `checked` by itself before the click is reported: the page
    // answers, then the switch shows only what the page holds again.
    onClicked: {
        switched(checked)
        checked = Qt.binding(() => control.isOn)
    }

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
            shown: control.activeFocus
            radius: height / 2
        }
    }
    contentItem: Item {}
}
