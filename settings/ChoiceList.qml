import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// A question's answers as option rows, the chosen one drawn dark, in a group named by
// the question.
ColumnLayout {
    id: list
    property string question: ""
    Accessible.role: Accessible.Grouping
    Accessible.name: question
    required property var options
    required property string selected
    signal chosen(string option)
    spacing: 12

    Repeater {
        model: list.options
        OptionRow {
            required property string modelData
            Layout.fillWidth: true
            option: modelData
            selected: modelData === list.selected
            gapAbove: 0
            gapBelow: 0
            onChosen: list.chosen(modelData)
        }
    }
}
