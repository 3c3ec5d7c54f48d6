import QtQuick
import QtQuick.Controls
import Brivo.Ui

// The text field of the edit pages: grey while it does not have the keyboard, clear with
// a thin outline while it does.
TextField {
    id: field
    font.family: Fonts.family
    font.pixelSize: Fonts.body
    color: Colors.primaryColor
    placeholderTextColor: Colors.grayedTextColor
    selectionColor: Qt.rgba(0, 0, 0, 0.2)
    selectedTextColor: Colors.primaryColor
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    background: Rectangle {
        radius: 10
        color: field.activeFocus ? "transparent" : Colors.inactiveColor
        border.width: field.activeFocus ? 1 : 0
        border.color: Colors.primaryColor
    }
}
