import QtQuick

// What keeps the user from reaching their goals.
QuestionPage {
    id: page
    required property string reasonNotToReachGoal
    signal reasonNotToReachGoalChosen(string value)

    title: qsTr("What’s stopping you from reaching your goals?")
    answer: reasonNotToReachGoal
    kind: "icon"
    rowHeight: 70
    gapAbove: 0
    gapBelow: 0
    options: [
        { option: "Lack of consistency", icon: "lackofconsistency" },
        { option: "Unhealthy eating habits", icon: "unhealthyeatinghabit" },
        { option: "Lack of support", icon: "lackofsupports" },
        { option: "Busy schedule", icon: "busyschedule" },
        { option: "Lack of meal inspiration", icon: "lackofmealinspiration" }
    ]
    onChosen: (option) => {
        page.reasonNotToReachGoalChosen(option)
    }
}
