import QtQuick
import Brivo.Ui

// The full-width, 58-point main button of the bottom bar.
PressScaleButton {
    id: control

    property string label

    implicitHeight: 58
    Accessible.name: label
    opacity: enabled ? 1.0 : 0.4

    Rectangle {
        width: control.width
        height: control.height
        radius: 30
        color: Colors.primaryColor
        Text {
            anchors.centerIn: parent
            text: control.label
            font.family: Fonts.family
            font.pixelSize: 17
            font.bold: true
            color: "white"
        }
    }
    ringRadius: 33
}
