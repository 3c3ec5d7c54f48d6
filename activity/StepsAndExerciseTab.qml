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
    // burnedCalories, burnedCaloriesByWalking, averageHealthScore; empty before the first.
    property var summaryData: ({})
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

    Row {
        id: cardsRow
        x: 24
        width: root.width - 24 - 17
        spacing: 10
        HealthKitStepsView {
            width: (cardsRow.width - 10) / 2
            model: figures
        }
        CaloriesBurnedInfo {
            width: (cardsRow.width - 10) / 2
            model: figures
            preferences: root.preferences
        }
    }
    HealthTab {
        id: health
        anchors.top: cardsRow.bottom
        anchors.topMargin: 18
        x: 24
        width: root.width - 24 - 17 - 7
        healthScore: figures.healthScore
    }
}
