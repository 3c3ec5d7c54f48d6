import QtQuick
import Brivo.Ui
import Brivo.Platform
import Brivo.Activity

// One page of the home page's summary pager: the steps card and the calories-burned card
// side by side, the day's health score below. It shows what the day's log publishes;
// bind the inputs below to it.
Item {
    id: root

    // "granted", "notRequested" or "noData".
    property string stepsPermissionStatus: "notRequested"
    property int selectedDaySteps: 0
    // Seven counts, oldest first, ending with the selected day.
    property var weekSteps: [0, 0, 0, 0, 0, 0, 0]
    // 0 (Sunday) to 6 (Saturday), or null.
    property var selectedWeekdayIndex: null
    // The day's totals (SummaryData: burnedCalories, burnedCaloriesByWalking,
    // averageHealthScore); null before the first.
    property var summaryData: null
    // The day's exercises (Exercise values).
    property var exercises: []
    property var preferences: null
    // The health store file; the cover opens its folder (through urlOpener) when
    // nothing was recorded.
    property string healthFilePath: ""
    property var urlOpener: null

    // The cover asks for the steps when nobody asked yet.
    signal requestStepsAccess()

    implicitWidth: 390
    implicitHeight: cardsRow.height + 18 + health.implicitHeight + 8

    StepsAndExerciseModel {
        id: figures
        permissionStatus: root.stepsPermissionStatus
        selectedDaySteps: root.selectedDaySteps
        weekSteps: root.weekSteps
        selectedWeekdayIndex: root.selectedWeekdayIndex
        summary: root.summaryData
        exercises: root.exercises
        urlOpener: root.urlOpener
        healthFilePath: root.healthFilePath
        onRequestStepsAccess: root.requestStepsAccess()
    }

    // Each card is a button that does nothing but give way when pressed; by keyboard it is
    // a stop of its own, so the page is reached and read by Tab even with nothing to set
    // on it. A card whose controls take the keyboard (the connect cover, the burned
    // calories panel) leaves the stops to them.
    Row {
        id: cardsRow
        x: 24
        width: root.width - 24 - 17
        spacing: 10
        CardButtonStyle {
            id: stepsCard
            objectName: "stepsCard"
            width: (cardsRow.width - 10) / 2
            height: steps.implicitHeight
            focusPolicy: figures.coverShown ? Qt.NoFocus : Qt.TabFocus
            Accessible.name: figures.selectedDaySteps + " steps today"
            HealthKitStepsView {
                id: steps
                width: parent.width
                model: figures
            }
            // The steps arriving take the cover away under the keyboard: the card, which
            // now shows them, keeps it (and says the count), rather than the page. Once
            // every figure that came with them is in, so the card is heard with its count.
            Connections {
                target: figures
                function onInputsSettled() {
                    if (figures.coverShown)
                        return
                    for (let it = stepsCard.Window.activeFocusItem; it; it = it.parent) {
                        if (it === steps) {
                            // With its ring, where the cover showed one.
                            const ring = InputMode.keyboard || stepsCard.Window.activeFocusItem.visualFocus === true
                            stepsCard.forceActiveFocus(ring ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
                            return
                        }
                    }
                }
            }
        }
        CardButtonStyle {
            id: burnedCard
            objectName: "burnedCard"
            width: (cardsRow.width - 10) / 2
            height: burned.implicitHeight
            focusPolicy: burned.panelShown ? Qt.NoFocus : Qt.TabFocus
            Accessible.name: figures.burnedCaloriesText + " calories burned"
            CaloriesBurnedInfo {
                id: burned
                width: parent.width
                model: figures
                preferences: root.preferences
                // "Done" pressed by keyboard goes with its panel: the card takes the focus.
                onDismissed: byKeyboard => { if (byKeyboard) burnedCard.forceActiveFocus(Qt.TabFocusReason) }
            }
        }
    }
    CardButtonStyle {
        objectName: "healthCard"
        anchors.top: cardsRow.bottom
        anchors.topMargin: 18
        x: 24
        width: root.width - 24 - 17 - 7
        height: health.implicitHeight
        Accessible.name: health.Accessible.name
        HealthTab {
            id: health
            width: parent.width
            healthScore: figures.healthScore
        }
    }
}
