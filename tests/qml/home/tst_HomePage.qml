import QtQuick
import QtTest
import Brivo.Capture
import Brivo.Home
import Brivo.Services
import "HomeHeader.js" as HomeHeader

// The home page over a sample day: the order of the cards, a failed card's recovery and
// the streak chip.
Item {
    id: top
    width: 390
    height: 2000

    Component {
        id: pageComponent
        Item {
            property alias preview: preview
            property alias page: homePage
            anchors.fill: parent
            HomePreview { id: preview; preferences: Preferences }
            HomePage {
                id: homePage
                anchors.fill: parent
                pendingViewModel: preview.pendingLogs
                pathModel: preview.pathModel
                selectedDay: preview.selectedDay
                dailyLogs: preview.dailyLogs
                streak: preview.streak
                widgets: null
                environment: preview.environment
                services: preview.services
            }
        }
    }

    Component {
        id: withAccess
        Item {
            id: accessHolder
            property bool access: false
            property alias preview: accessPreview
            property alias page: accessPage
            anchors.fill: parent
            HomePreview { id: accessPreview; preferences: Preferences; stepsAccess: accessHolder.access }
            HomePage {
                id: accessPage
                anchors.fill: parent
                pendingViewModel: accessPreview.pendingLogs
                pathModel: accessPreview.pathModel
                selectedDay: accessPreview.selectedDay
                dailyLogs: accessPreview.dailyLogs
                streak: accessPreview.streak
                widgets: null
                environment: accessPreview.environment
                services: accessPreview.services
            }
        }
    }

    function cards(item, names, found) {
        if (item.visible === false)
            return found
        if (names.indexOf(item.objectName) >= 0)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            cards(item.children[i], names, found)
        return found
    }

    TestCase {
        name: "HomePage"
        when: windowShown && inputReady.windowActive

        function loaded() {
            const holder = createTemporaryObject(pageComponent, top)
            tryVerify(() => !holder.preview.dailyLogs.loading)
            waitForRendering(holder.page)
            return holder
        }

        // Pending foods, then pending workouts, then the logged entries, newest first.
        function test_cardOrder() {
            const holder = loaded()
            const found = cards(holder.page, ["pendingFoodCard", "pendingExerciseCard", "foodRow", "exerciseRow"], [])
            found.sort((a, b) => a.mapToItem(holder.page, 0, 0).y - b.mapToItem(holder.page, 0, 0).y)
            compare(found.map(c => c.objectName).join(","),
                    "pendingFoodCard,pendingFoodCard,pendingExerciseCard,exerciseRow,foodRow,foodRow,exerciseRow")
            compare(found[3].title, "Yoga flow")
            compare(found[6].title, "Run")
        }

        // A photo refused as "no food" drops its card and opens the camera.
        function test_failedCardOpensTheCamera() {
            const holder = loaded()
            CameraOpenStatusViewModel.open = false
            const failed = cards(holder.page, ["pendingFoodCard"], []).filter(c => !c.loading)
            compare(failed.length, 1)
            compare(failed[0].errorTitle, "No food detected")
            mouseClick(failed[0], 60, failed[0].height / 2)
            tryCompare(CameraOpenStatusViewModel, "open", true)
            compare(holder.preview.pendingLogs.pendingFoods.count, 1)
            CameraOpenStatusViewModel.open = false
        }

        function test_loadingCardIgnoresTaps() {
            const holder = loaded()
            const running = cards(holder.page, ["pendingFoodCard"], []).filter(c => c.loading)
            compare(running.length, 1)
            mouseClick(running[0], 60, running[0].height / 2)
            compare(holder.preview.pendingLogs.pendingFoods.count, 2)
        }

        // Tab walks from the streak chip, the header's one stop, into the day buttons, Space
        // picks a day.
        function test_keyboard() {
            const holder = loaded()
            const fault = HomeHeader.oneStopFault(holder.page, item => item.Accessible.name)
            verify(fault === "", fault)
            const chip = cards(holder.page, ["streakChip"], [])[0]
            chip.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const focused = holder.page.Window.activeFocusItem
            verify(focused !== chip)
            verify(focused.Accessible.name.length > 0, "the focused control has a name")
            // The strip's one Tab stop is the selected day, today; the day before it is
            // one Left away.
            verify(focused.Accessible.name.indexOf("today") >= 0, focused.Accessible.name)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Space)
            compare(holder.preview.selectedDay.dayOffset, -1)
            holder.preview.selectedDay.dayOffset = 0
        }

        function test_streakChipOpensThePopup() {
            const holder = loaded()
            const chip = cards(holder.page, ["streakChip"], [])[0]
            verify(chip)
            compare(holder.preview.streak.showPopup, false)
            chip.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(holder.preview.streak, "showPopup", true)
            compare(holder.preview.streak.streakCount, 4)
        }

        // The activity page of the pager is the steps and exercise card over the day's
        // log: the cover while nobody asked for steps, the week's steps once recorded.
        function test_stepsCardShowsTheDay_data() {
            return [
                { tag: "never asked", access: false, status: "notRequested", steps: 0, exercises: 2 },
                { tag: "a week of steps", access: true, status: "granted", steps: 9100, exercises: 3 },
            ]
        }
        function test_stepsCardShowsTheDay(data) {
            const holder = createTemporaryObject(withAccess, top, { access: data.access })
            tryVerify(() => !holder.preview.dailyLogs.loading)
            // The steps page is built just after the first frame.
            tryVerify(() => findChild(holder.page, "stepsAndExerciseTab"))
            const tab = findChild(holder.page, "stepsAndExerciseTab")
            tryCompare(tab, "stepsPermissionStatus", data.status)
            compare(tab.selectedDaySteps, data.steps)
            compare(tab.exercises.length, data.exercises)
            compare(tab.selectedWeekdayIndex, new Date().getDay())
            compare(tab.weekSteps.length, 7)
        }

        // What the steps and exercise page draws: the day's steps, the week's bars scaled
        // by its busiest day, the burned calories and their rows (steps, then the first two
        // workouts).
        function drawnSteps(tab) {
            const bars = cards(tab, ["chartBar"], [])
            bars.sort((a, b) => a.mapToItem(tab, 0, 0).x - b.mapToItem(tab, 0, 0).x)
            return {
                steps: findChild(tab, "stepsCount").text,
                bars: bars.map(bar => Math.round(bar.height / bar.parent.height * 100) / 100),
                burned: findChild(tab, "burnedTotal").text,
                rows: cards(tab, ["burnedRowName"], []).map(row => row.text)
            }
        }
        // Whether the steps page draws the day's figures (its bars may still be growing).
        function drawsTheDay(tab, logs) {
            const drawn = drawnSteps(tab)
            const week = logs.weekSteps
            const most = Math.max.apply(null, week)
            return drawn.steps === String(logs.selectedDaySteps)
                && JSON.stringify(drawn.bars) === JSON.stringify(week.map(count => most < 1 ? 0 : Math.round(count / most * 100) / 100))
                && drawn.rows.length === 1 + Math.min(2, logs.exercises.length)
        }
        function compareWithTheDay(drawn, logs) {
            const week = logs.weekSteps
            const most = Math.max.apply(null, week)
            compare(drawn.steps, String(logs.selectedDaySteps))
            compare(drawn.bars, week.map(count => most < 1 ? 0 : Math.round(count / most * 100) / 100))
            compare(drawn.rows.length, 1 + Math.min(2, logs.exercises.length))
            compare(drawn.rows[0], "Steps")
        }

        // The pending cards, built the first time something is pending, follow the page's
        // width as the window changes.
        function test_pendingCardsFollowTheWidth() {
            const holder = loaded()
            const card = cards(holder.page, ["pendingFoodCard"], [])[0]
            verify(card)
            const before = card.width
            top.width = 600
            tryCompare(card, "width", before + 210)
            top.width = 390
            tryCompare(card, "width", before)
        }

        // The page is built once, while the day still loads; every figure it is handed
        // later, a day switch included, reaches what it draws.
        function test_stepsPageFollowsTheDay() {
            const holder = createTemporaryObject(withAccess, top, { access: true })
            const logs = holder.preview.dailyLogs
            tryVerify(() => findChild(holder.page, "stepsAndExerciseTab"))
            const tab = findChild(holder.page, "stepsAndExerciseTab")
            holder.page.currentPage = 1
            tryVerify(() => !logs.loading && logs.stepsGranted)
            tryVerify(() => drawsTheDay(tab, logs))

            const today = drawnSteps(tab)
            compare(today.steps, "9100")
            compare(today.bars, [0.6, 0.81, 0.3, 1, 0.73, 0.5, 0.88])
            verify(today.rows.length === 3, today.rows.join())
            compareWithTheDay(today, logs)

            holder.preview.selectedDay.dayOffset = -1
            tryVerify(() => !logs.loading && logs.selectedDaySteps === 5200)
            tryVerify(() => drawsTheDay(tab, logs))
            const yesterday = drawnSteps(tab)
            compare(yesterday.steps, "5200")
            compare(yesterday.bars[6], 0.5)
            compare(yesterday.rows, ["Steps"])
            verify(yesterday.burned !== today.burned)
            compareWithTheDay(yesterday, logs)

            holder.preview.selectedDay.dayOffset = 0
            tryVerify(() => !logs.loading && logs.selectedDaySteps === 9100)
            tryVerify(() => drawsTheDay(tab, logs))
            compare(drawnSteps(tab), today)
        }
    }
}
