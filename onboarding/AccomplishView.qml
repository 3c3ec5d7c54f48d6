import QtQuick

// What the user wants to accomplish.
QuestionPage {
    id: page
    required property string target
    signal targetChosen(string value)

    title: qsTr("What would you like to accomplish?")
    answer: target
    kind: "icon"
    rowHeight: 70
    fixedGap: true
    gapAbove: 0
    gapBelow: 2
    options: [
        { option: "Eat and live healthier", icon: "eatandlivehealthier" },
        { option: "Boost my energy and mood", icon: "boostenergy" },
        { option: "Stay motivated and consistent", icon: "staymotivated" },
        { option: "Feel better about my body", icon: "feelbetter" }
    ]
    onChosen: (option) => {
        page.targetChosen(option)
    }
}
