import QtQuick

// The goal question: lose, maintain or gain. It writes only the goal type; the goal
// offset and unit are kept for hosts that need them.
QuestionPage {
    id: page
    required property string goalType
    property int goalOffset: 0
    property string measurementType: "imperial"
    signal goalTypeChosen(string value)

    title: qsTr("What is your goal?")
    subtitle: qsTr("This helps us generate a plan for your calorie intake.")
    subtitleGap: 20
    answer: goalType
    kind: "text-leading"
    options: [{ option: "Lose weight" }, { option: "Maintain" }, { option: "Gain weight" }]
    onChosen: (option) => page.goalTypeChosen(option)
}
