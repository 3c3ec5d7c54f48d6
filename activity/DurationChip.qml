import QtQuick
import Brivo.Ui

// A capsule with a number of minutes; filled when it is the exercise's duration.
PressScaleButton {
    id: control

    property string label
    property bool selected: false

    pressedScale: 1.0
    implicitWidth: text.implicitWidth + 36
    implicitHeight: 40
    Accessible.name: label
    // The chip of the exercise's duration is the checked one of the row, which a screen
    // reader says; none is when the minutes are typed.
    checkable: true
    autoExclusive: true
    checked: selected

    Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.selected ? Colors.primaryColor : "transparent"
        border.width: 1
        border.color: Colors.primaryColor
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.Linear } }
        Text {
            id: text
            anchors.centerIn: parent
            text: control.label
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            font.weight: Font.Medium
            color: control.selected ? "white" : Colors.primaryColor
        }
    }
    ringRadius: control.height / 2 + 3
}
