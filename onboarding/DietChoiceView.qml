import QtQuick

// The diet the user follows.
QuestionPage {
    id: page
    required property string specificDiet
    signal specificDietChosen(string value)

    title: qsTr("Do you follow a specific diet?")
    answer: specificDiet
    kind: "icon"
    rowHeight: 70
    fixedGap: true
    gapAbove: 0
    gapBelow: 2
    options: [
        { option: "Classic", icon: "classic" },
        { option: "Pescatarian", icon: "pescatarian" },
        { option: "Vegetarian", icon: "vegetarian" },
        { option: "Vegan", icon: "vegan" }
    ]
    onChosen: (option) => {
        page.specificDietChosen(option)
    }
}
