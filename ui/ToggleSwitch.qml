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

    // It shows what the page holds while it is on show. A switch not on show (the same
    // setting's switch on another page or sheet) takes it up only as it shows, so a screen
    // reader is told a switch's new state once, by the switch that was switched.
    Component.onCompleted: control.checked = control.isOn
    onIsOnChanged: showHeld()
    onVisibleChanged: showHeld()
    function showHeld() {
        if (control.visible && control.checked !== control.isOn)
            control.checked = control.isOn
    }
    // The switch has flipped `checked` by itself before the click is reported: the page
    // answers, and the switch shows what the page holds (refused, it flips back).
    onClicked: {
        switched(checked)
        if (control.checked !== control.isOn)
            control.checked = control.isOn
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
