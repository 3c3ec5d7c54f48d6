import QtQuick

// Workouts per week, each option with its second line.
QuestionPage {
    id: page
    required property string workoutAmount
    signal workoutAmountChosen(string value)

    title: qsTr("How many workouts do you do per week?")
    answer: workoutAmount
    subtitle: qsTr("This will be used to calibrate your custom plan.")
    subtitleGap: 20
    kind: "workout"
    rowHeight: 90
    options: [
        { option: "0-2", secondLine: "Workouts now and then", icon: "0-2" },
        { option: "3-5", secondLine: "A few workouts per week", icon: "3-5" },
        { option: "6+", secondLine: "Dedicated athlete", icon: "6+" }
    ]
    onChosen: (option) => {
        page.workoutAmountChosen(option)
    }
}
