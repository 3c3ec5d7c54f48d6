import QtQuick
import Brivo.Ui
import Brivo.Food

// The full-width main button of the edit pages' bottom bar: white bold text on black,
// or a small spinner while busy.
FoodButton {
    id: button
    property string label
    property bool busy: false
    Accessible.name: label
    ringRadius: 32
    height: 58
    Rectangle {
        width: button.width
        height: 58
        radius: 29
        color: Colors.primaryColor
        Text {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.label
            color: "white"
            font.family: Fonts.family
            font.pixelSize: 17
            font.bold: true
        }
        ActivitySpinner {
            anchors.centerIn: parent
            visible: button.busy
            color: "white"
            width: 20
            height: 20
        }
    }
}
