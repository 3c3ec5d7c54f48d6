import QtQuick
import QtQuick.Controls
import Brivo.Platform
import Brivo.Ui
import Brivo.Onboarding
import Brivo.Settings as Settings
import Brivo.Activity as Activity

// The plan page: the goal and its date, the four daily values as cards that open the
// value editor, the health score, the tips and the sources. The plan is computed when
// the page first comes on screen.
Flickable {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Congratulations\nyour custom plan is ready!")
    Accessible.description: page.viewModel.planNote.length > 0 ? page.viewModel.planNote : page.viewModel.goalHeading + " " + page.viewModel.goalAmount

    required property OnboardingViewModel viewModel
    required property var tips
    // Opens the editor for one card: (field, label, colour, imageName).
    signal editRequested(string field, string label, color tint, string imageName)

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }

    FirstAppear {
        onAction: {
            page.viewModel.calculatePlan()
            Haptics.notify(Haptics.Success)
        }
    }

    // A few points of room on either side, so the ring around a source link at the edge is
    // not cut off where the page clips.
    Column {
        id: content
        x: 4
        width: page.width - 8
        spacing: 30

        Column {
            width: parent.width
            spacing: 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32; height: 32; radius: 16
                color: Colors.primaryColor
                Text { anchors.centerIn: parent; text: "✓"; color: "white"; font.pixelSize: 18; font.bold: true }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Congratulations\nyour custom plan is ready!")
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.title1; font.bold: true
            }
        }

        // What the plan does for the goal: the weight to lose or gain by a date, and for a
        // plan held at the daily floor the note that says what that floor means (instead of
        // the amount when the plan does not reach the goal).
        Column {
            width: parent.width
            spacing: 10
            Text {
                objectName: "goalHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.viewModel.showsGoalAmount
                text: page.viewModel.goalHeading
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true
            }
            Rectangle {
                objectName: "goalAmount"
                visible: page.viewModel.showsGoalAmount
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, amount.implicitWidth + 30)
                height: amount.implicitHeight + 30
                radius: height / 2
                color: Colors.inactiveColor
                Text {
                    id: amount
                    anchors.centerIn: parent
                    text: page.viewModel.goalAmount
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.DemiBold
                }
            }
            Text {
                id: planNote
                objectName: "planNote"
                width: parent.width
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: page.viewModel.planNote
                font.family: Fonts.family; font.pixelSize: Fonts.callout
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Rectangle {
            width: parent.width
            height: recommendation.height + 40
            radius: 15
            color: Colors.inactiveColor
            Column {
                id: recommendation
                x: 20; y: 20
                width: parent.width - 40
                spacing: 20
                Column {
                    spacing: 5
                    Text { text: qsTr("Daily recommendation"); font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
                    Text { text: qsTr("You can edit this anytime"); color: Colors.grayedTextColor; font.family: Fonts.family; font.pixelSize: Fonts.body; Accessible.role: Accessible.StaticText; Accessible.name: text }
                }
                Grid {
                    columns: 2
                    spacing: 10
                    width: parent.width
                    Repeater {
                        model: [
                            { title: "Calories", field: "calories", tint: Colors.primaryColor, image: "Calorie" },
                            { title: "Carbs", field: "carbs", tint: Colors.carbsColor, image: "Carbs" },
                            { title: "Protein", field: "protein", tint: Colors.proteinColor, image: "Protein" },
                            { title: "Fats", field: "fats", tint: Colors.fatColor, image: "Fat" }
                        ]
                        PressScaleButton {
                            id: card
                            required property var modelData
                            readonly property int goal: page.viewModel[modelData.field]
                            width: (recommendation.width - 10) / 2
                            // The stop says the figure it edits, as the card shows it.
                            Accessible.name: qsTr("Edit %1, %2").arg(modelData.title)
                                .arg(modelData.field === "calories" ? String(goal) : goal + "g")
                            onClicked: page.editRequested(modelData.field, modelData.title, modelData.tint, modelData.image)
                            Settings.MacroNutrientPlanView {
                                width: (recommendation.width - 10) / 2
                                title: card.modelData.title
                                color: card.modelData.tint
                                goal: card.goal
                            }
                        }
                    }
                }
                Activity.HealthRatingPanel { width: parent.width; healthScore: 7 }
            }
        }

        Rectangle {
            objectName: "planTips"
            width: parent.width
            height: tipList.height + 40
            radius: 15
            color: Colors.inactiveColor
            Column {
                id: tipList
                x: 20; y: 20
                width: parent.width - 40
                spacing: 10
                Text { text: qsTr("How to reach your goals:"); bottomPadding: 10; font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
                Repeater {
                    model: page.tips
                    PlanTipCard {
                        required property var modelData
                        required property int index
                        imageName: modelData[0]
                        tip: modelData[1]
                        number: index + 1
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 4
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                bottomPadding: 5
                text: qsTr("Plan based on the following sources, among other peer-reviewed medical studies:")
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true
            }
            Repeater {
                model: [
                    { text: "• Basal metabolic rate", url: "https://www.healthline.com/health/what-is-basal-metabolic-rate" },
                    { text: "• Calorie counting - Harvard", url: "https://www.health.harvard.edu/staying-healthy/calorie-counting-made-easy" },
                    { text: "• International Society of Sports Nutrition", url: "https://pubmed.ncbi.nlm.nih.gov/28630601/" },
                    { text: "• National Institutes of Health", url: "https://www.nhlbi.nih.gov/files/docs/guidelines/ob_gdlns.pdf" }
                ]
                NoTapAnimationStyle {
                    id: link
                    required property var modelData
                    Accessible.role: Accessible.Link
                    Accessible.name: modelData.text
                    onClicked: Qt.openUrlExternally(modelData.url)
                    // A long title wraps inside the page rather than running past its edge.
                    Text {
                        width: Math.min(implicitWidth, page.width - 8)
                        wrapMode: Text.WordWrap
                        text: link.modelData.text
                        font.underline: true; font.family: Fonts.family; font.pixelSize: Fonts.body
                    }
                }
            }
        }
    }
}
