import QtQuick
import QtTest
import Brivo.Capture
import Brivo.Engagement
import Brivo.Home
import Brivo.Services

// The popups over the home page, in a window of the app's size, as the main view shows
// them: while one is open the keyboard stays in it, its first control has the focus, Esc
// closes it, and nothing behind it is reached.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: screenComponent
        Item {
            property alias preview: preview
            property alias page: homePage
            property alias streakPopup: streakPopup
            property alias logPopup: logPopup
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
            StreakPopup {
                id: streakPopup
                anchors.fill: parent
                awardText: "You’re on fire! Every day matters for hitting your goal!"
                lostText: "Don’t give up. Log your meals today to get back on track!"
                streak: preview.streak
                visible: preview.streak.showPopup
                enabled: preview.streak.showPopup
            }
            LogFoodPopup {
                id: logPopup
                anchors.fill: parent
                pathModel: preview.pathModel
                visible: CameraOpenStatusViewModel.showPopup
                enabled: CameraOpenStatusViewModel.showPopup
            }
        }
    }

    TestCase {
        name: "HomePopups"
        when: windowShown && inputReady.windowActive

        function loaded() {
            CameraOpenStatusViewModel.showPopup = false
            const screen = createTemporaryObject(screenComponent, top)
            tryVerify(() => !screen.preview.dailyLogs.loading)
            return screen
        }
        function focused(screen) { return screen.page.Window.activeFocusItem }
        function inside(item, container) {
            for (let it = item; it; it = it.parent) {
                if (it === container)
                    return true
            }
            return false
        }

        // The streak chip opens the popup with "Continue" focused; Tab and Shift+Tab stay
        // on it, and Esc, Enter or Space closes it, giving the focus back to the chip.
        function test_streakPopup_data() {
            return [
                { tag: "Esc", key: Qt.Key_Escape },
                { tag: "Enter on Continue", key: Qt.Key_Return },
                { tag: "Space on Continue", key: Qt.Key_Space },
            ]
        }
        function test_streakPopup(data) {
            const screen = loaded()
            const chip = findChild(screen.page, "streakChip")
            chip.forceActiveFocus()
            mouseClick(chip)
            tryCompare(screen.preview.streak, "showPopup", true)
            tryVerify(() => focused(screen) && focused(screen).Accessible.name === "Continue")
            const continueButton = focused(screen)
            for (const key of [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Backtab, Qt.Key_Backtab]) {
                keyClick(key)
                compare(focused(screen), continueButton)
            }
            keyClick(data.key)
            tryCompare(screen.preview.streak, "showPopup", false)
            compare(focused(screen), chip)
        }

        // The popup's week is read day by day under each day's whole name with whether it
        // was logged, never the single letter on show ("S" is Sunday and Saturday alike).
        function test_streakWeekReadsWholeDays_data() {
            return [
                { tag: "kept", award: true },
                { tag: "lost", award: false },
            ]
        }
        function test_streakWeekReadsWholeDays(data) {
            const screen = loaded()
            const streak = screen.preview.streak
            streak.updateStreak()
            streak.awardOrLost = data.award
            streak.showPopup = true
            const days = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
            const read = []
            const walk = item => {
                if (item.modelData && item.modelData.id !== undefined
                        && item.Accessible.role === Accessible.StaticText)
                    read.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            tryVerify(() => { read.length = 0; walk(screen.streakPopup); return read.length === 7 })
            const named = []
            for (const day of read) {
                const name = day.Accessible.name
                const expected = days[day.modelData.id - 1] + (day.modelData.logged ? ", logged" : ", not logged")
                compare(name, expected)
                verify(!name.startsWith(day.modelData.name + " "))
                named.push(name.split(",")[0])
            }
            compare(named.slice().sort(), days.slice().sort())
        }

        // The log-food popup: the first card has the focus, Tab goes round the four
        // cards only (Space behind it never reaches the week strip), Esc closes it.
        function test_logFoodPopupKeepsTheKeyboard() {
            const screen = loaded()
            const offset = screen.preview.selectedDay.dayOffset
            findChild(screen.page, "streakChip").forceActiveFocus()
            CameraOpenStatusViewModel.showPopup = true
            tryCompare(focused(screen), "objectName", "popupCard_exercise")
            const visited = []
            for (let i = 0; i < 9; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused(screen)
                verify(inside(item, screen.logPopup), "Tab " + (i + 1) + " stays in the popup")
                if (visited.indexOf(item.objectName) < 0)
                    visited.push(item.objectName)
            }
            compare(visited.sort().join(","),
                    "popupCard_bookmarks,popupCard_describe,popupCard_exercise,popupCard_scan")
            keyClick(Qt.Key_Backtab)
            verify(inside(focused(screen), screen.logPopup))
            compare(screen.preview.selectedDay.dayOffset, offset)
            keyClick(Qt.Key_Escape)
            tryCompare(CameraOpenStatusViewModel, "showPopup", false)
            compare(focused(screen).objectName, "streakChip")
            compare(screen.preview.pathModel.count, 0)
        }
    }
}
