import QtQuick
import Brivo.Ui

// A capsule with a number of minutes; filled when it is the exercise's duration. The chip
// of the exercise's duration is the checked radio button of the row, which a screen
// reader says; none is when the minutes are typed.
ChoiceButton {
    id: control

    property string label

    implicitWidth: text.implicitWidth + 36
    implicitHeight: 40
    Accessible.name: label

    background: Rectangle {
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
    contentItem: Item {}

    FocusRing { shown: control.activeFocus; radius: control.height / 2 + 3 }
}
