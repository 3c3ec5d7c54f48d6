import QtQuick
import QtTest
import Brivo.Progress
import Brivo.Ring

// The progress views a user taps: the weekly bars, the weight page's buttons and the
// BMI scale's marker.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: weeklyComponent
        WeeklyAnalytics {
            width: 340
            viewModel: InfoDataViewModel { store: ProgressSamples.sampleStore() }
            nutritionGraphDates: [
                { label: "This week", value: 0 }, { label: "Last week", value: 1 },
                { label: "2 wks. ago", value: 2 }, { label: "3 wks. ago", value: 3 }
            ]
        }
    }

    Component {
        id: logWeightComponent
        LogWeightPage {
            id: lw
            width: 390
            height: 844
            property var submitted: []
            property int pops: 0
            existing: 150
            submitAction: v => submitted.push(v)
            pathModel: QtObject { function popTop() { lw.pops += 1 } }
            preferences: QtObject { property string measurementType: "imperial" }
        }
    }

    Component {
        id: scaleComponent
        GradientIndicator {
            width: 400
            height: 10
            minBMI: 0
            maxBMI: 40
        }
    }

    Component {
        id: bmiComponent
        BMIInfo {
            width: 340
            property var value: 24.5
            bmiValue: value
            bmiText: "24.5"
            category: "Healthy"
            categoryColor: "green"
            pathModel: null
        }
    }

    Component {
        id: ringComponent
        DetailInfoCaloriesView { circleSize: 100 }
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "ProgressViews"
        when: windowShown && inputReady.windowActive

        // Without a stored height the page model gives no index (undefined): the card
        // hides the marker instead of leaving it at the last index, and warns of nothing.
        function test_noIndexHidesTheMarker() {
            failOnWarning(/.*/)
            const card = createTemporaryObject(bmiComponent, top)
            const marker = find(card, "bmiMarker")
            verify(marker.visible)
            card.value = undefined
            verify(!marker.visible)
            card.value = 31.2
            verify(marker.visible)
            card.value = null
            verify(!marker.visible)
        }

        function test_tapPicksAndClearsDay() {
            ProgressSamples.fill(ProgressSamples.sampleStore(), "fiveYears")
            const card = createTemporaryObject(weeklyComponent, top)
            card.viewModel.fetchWeeklyData()
            verify(card.viewModel.weeklyData !== null)
            let day = -1
            const days = card.viewModel.weeklyData.days
            for (let i = 0; i < days.length; ++i)
                if (days[i].totalProtein > 0)
                    day = i
            verify(day >= 0, "the sample week has meals")
            const plot = find(card, "weeklyPlot")
            verify(plot)
            waitForRendering(card)
            const x = plot.x + plot.width / 7 * (day + 0.5)
            const chart = plot.parent
            mouseClick(chart, x, plot.height / 2)
            compare(card.viewModel.selectedDayId, day)
            mouseClick(chart, x, 5)
            compare(card.viewModel.selectedDayId, -1, "a second tap on the same day clears it")
        }

        function test_emptyWeekShowsEmptyCard() {
            const card = createTemporaryObject(weeklyComponent, top)
            card.viewModel.weekOffset = 3
            verify(card.viewModel.weeklyData !== null)
            compare(card.viewModel.weeklyData.totalCalories, 0)
            compare(find(card, "weeklyEmptyCard").opacity, 1)
            compare(find(card, "weeklyChartCard").opacity, 0)
        }

        function test_revertThenDone() {
            const page = createTemporaryObject(logWeightComponent, top)
            const field = find(page, "weightField").field
            tryCompare(field, "text", "150")
            verify(field.activeFocus, "the field has the keyboard at once")
            field.selectAll()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_8)
            compare(page.value, 148)
            // The bar fades in with the keyboard.
            tryCompare(find(page, "actionBar"), "opacity", 1)
            mouseClick(find(page, "revertButton"))
            compare(page.value, 150)
            compare(page.submitted.length, 0)
            compare(page.pops, 0, "revert keeps the page open")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_8)
            tryCompare(find(page, "actionBar"), "opacity", 1)
            mouseClick(find(page, "doneButton"))
            compare(page.submitted, [148])
            compare(page.pops, 1)
        }

        // The weight typed key by key, with the caret moved `left` places back before
        // `insert`, is what Done or Return hands on.
        function test_typedWeight_data() {
            return [
                { tag: "148 by Done", typed: "148", left: 0, insert: "", shown: "148", saved: 148, byKey: false },
                { tag: "148 by Return", typed: "148", left: 0, insert: "", shown: "148", saved: 148, byKey: true },
                { tag: "a digit put in the middle", typed: "15", left: 1, insert: "72", shown: "1725", saved: 1725, byKey: false },
                { tag: "letters and signs are refused", typed: "-1x6.5", left: 0, insert: "", shown: "165", saved: 165, byKey: true },
                { tag: "emptied", typed: "", left: 0, insert: "", shown: "", saved: 0, byKey: false }
            ]
        }
        function test_typedWeight(data) {
            const page = createTemporaryObject(logWeightComponent, top)
            const field = find(page, "weightField").field
            tryCompare(field, "text", "150")
            mouseClick(field)
            verify(field.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            for (const k of data.typed)
                keyClick(k)
            for (let i = 0; i < data.left; ++i)
                keyClick(Qt.Key_Left)
            for (const k of data.insert)
                keyClick(k)
            compare(field.text, data.shown)
            compare(page.value, data.saved)
            if (data.byKey) {
                keyClick(Qt.Key_Return)
            } else {
                tryCompare(find(page, "actionBar"), "opacity", 1)
                mouseClick(find(page, "doneButton"))
            }
            compare(page.submitted, [data.saved])
            compare(page.pops, 1)
        }

        function test_backSubmitsNothing() {
            const page = createTemporaryObject(logWeightComponent, top)
            mouseClick(find(page, "backButton"))
            compare(page.submitted.length, 0)
            compare(page.pops, 1)
        }

        // The settings preview and the widget hand the card's figures as a plain object.
        function test_ringTakesFigures_data() {
            return [
                { tag: "over", goal: 2000, left: -250, text: "250", over: true, progress: 1.125 },
                { tag: "left", goal: 2000, left: 500, text: "500", over: false, progress: 0.75 },
            ]
        }
        function test_ringTakesFigures(data) {
            const ring = createTemporaryObject(ringComponent, top, { widgetData: {
                totalCaloriesGoal: data.goal, caloriesLeft: data.left, proteinConsumed: 80, proteinGoal: 150,
                carbConsumed: 220, carbGoal: 200, fatConsumed: 40, fatGoal: 60 } })
            compare(ring.figures.caloriesText, data.text)
            compare(ring.figures.isOver, data.over)
            fuzzyCompare(ring.figures.progress, data.progress, 1e-9)
        }

        function test_marker_data() {
            return [
                { tag: "22.9", bmi: 22.9, x: 229 },
                { tag: "0 at the start", bmi: 0, x: 0 },
                { tag: "45 past the end", bmi: 45, x: 450 },
            ]
        }
        function test_marker(data) {
            const scale = createTemporaryObject(scaleComponent, top, { bmiValue: data.bmi })
            fuzzyCompare(find(scale, "bmiMarker").x, data.x, 0.001)
        }
    }
}
