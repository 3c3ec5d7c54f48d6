import QtQuick
import Brivo.Ui

// One level of the intensity card: its title over its explanation; the chosen level
// stands out, the others are smaller and grey. The chosen level is the checked radio
// button of the column, which a screen reader says.
ChoiceButton {
    id: control

    property string title
    property string description

    Accessible.name: title + ", " + description

    contentItem: Column {
        id: column
        spacing: 2
        Text {
            text: control.title
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
            color: Colors.primaryColor
            transformOrigin: Item.Left
            scale: control.selected ? 1.0 : 0.7
            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.Linear } }
        }
        Text {
            width: parent.width
            text: control.description
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            font.weight: control.selected ? Font.Medium : Font.Normal
            color: control.selected ? "black" : Colors.grayedTextColor
        }
    }

    FocusRing { shown: control.activeFocus }
}
