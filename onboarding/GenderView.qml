import QtQuick

// The gender question; a tap records the answer, the Next button moves on.
QuestionPage {
    id: page
    required property string gender
    signal genderChosen(string value)

    title: qsTr("Choose your Gender")
    answer: gender
    subtitle: qsTr("This will be used to calibrate your custom plan.")
    subtitleGap: 15
    kind: "text"
    rowHeight: 60
    options: [{ option: "Male" }, { option: "Female" }, { option: "Other" }]
    onChosen: (option) => {
        page.genderChosen(option)
    }
}
