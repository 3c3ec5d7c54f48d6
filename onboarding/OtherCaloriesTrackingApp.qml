import QtQuick

// Whether the user tried other calorie-tracking apps.
QuestionPage {
    id: page
    required property string otherAppOption
    signal otherAppOptionChosen(string value)

    title: qsTr("Have you tried other calorie tracking apps?")
    answer: otherAppOption
    kind: "icon"
    rowHeight: 60
    options: [{ option: "No", icon: "thumbdown" }, { option: "Yes", icon: "thumbup" }]
    onChosen: (option) => {
        page.otherAppOptionChosen(option)
    }
}
