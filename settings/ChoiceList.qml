import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Platform

// A question's answers as large buttons, the chosen one drawn dark.
ColumnLayout {
    id: list
    required property var options
    required property string selected
    signal chosen(string option)
    spacing: 12

    Repeater {
        model: list.options
        TapButton {
            id: choice
            required property string modelData
            readonly property bool isSelected: modelData === list.selected
            Layout.fillWidth: true
            text: modelData
            focusRadius: 15
            Accessible.checkable: true
            Accessible.checked: isSelected
            onClicked: {
                Haptics.impact(Haptics.Light)
                list.chosen(modelData)
            }
            Rectangle {
                width: choice.availableWidth
                height: 60
                radius: 15
                color: choice.isSelected ? Colors.primaryColor : Colors.inactiveColor
                Text {
                    anchors.centerIn: parent
                    text: choice.modelData
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    font.weight: choice.isSelected ? Font.Bold : Font.Medium
                    color: choice.isSelected ? Colors.inactiveColor : Colors.primaryColor
                }
            }
        }
    }
}
