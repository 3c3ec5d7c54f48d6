import QtQuick
import QtTest
import Brivo.Home
import Brivo.Services
import "HomeHeader.js" as HomeHeader
import "Pagers.js" as Pagers

// The week strip on the home page, in a window of the app's size, as a user works it:
// clicks and held clicks on a day, and the keyboard (one Tab stop on the shown page,
// arrows and Page Up/Down across days, Enter or Space to pick, the page of the selected
// day shown again once the keyboard leaves).
Item {
    id: top
    width: 390
    height: 844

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

    function collect(item, test, found) {
        if (test(item))
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            collect(item.children[i], test, found)
        return found
    }
    function isDayButton(item) {
        return item && item.width === 28 && item.height === 28 && item.hasOwnProperty("pressed")
    }

    // How often the app became active: each time brings the selected day back to today,
    // which a failure names rather than leave it to look like a click that picked nothing.
    property int activations: 0
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                ++top.activations
        }
    }

    TestCase {
        name: "WeekStrip"
        when: windowShown && inputReady.windowActive

        function loaded() {
            // The app's becoming active brings the selected day back to today: as a new
            // test window shows, that may come after the first click unless waited for.
            verify(inputReady.wait(top), "the test's window is shown and active")
            const holder = createTemporaryObject(pageComponent, top)
            tryVerify(() => !holder.preview.dailyLogs.loading, deadline.ms(5000), "the day's log loaded")
            // The other pages of days are built after the first frame.
            tryVerify(() => collect(holder.page, isDayButton, []).length === 28, deadline.ms(5000),
                      "the strip's four pages of days built")
            // The strip settles on the page with today as those pages come.
            const strip = Pagers.viewOf(collect(holder.page, isDayButton, [])[0])
            verify(strip, "the strip's view")
            tryVerify(() => Pagers.atRest(strip), deadline.ms(5000), "the strip rests on a whole page")
            return holder
        }
        // The day a button stands for, as a reader hears it, for a failure's message.
        function named(day) { return day ? "\"" + day.Accessible.name + "\"" : "no day" }
        // The seven day buttons of the page on screen, left to right.
        function shownDays(holder) {
            const days = collect(holder.page, item => isDayButton(item) && item.visible, []).filter(d => {
                const x = d.mapToItem(top, d.width / 2, 0).x
                return x > 0 && x < top.width
            })
            days.sort((a, b) => a.mapToItem(top, 0, 0).x - b.mapToItem(top, 0, 0).x)
            return days
        }
        function focused(holder) { return holder.page.Window.activeFocusItem }

        // The page with today shows cells 5 days back to tomorrow; a click at a day's
        // centre, quick or held, picks it; tomorrow cannot be picked.
        function test_clickPicksTheDay_data() {
            return [
                { tag: "yesterday, quick", cell: 4, hold: 0, offset: -1 },
                { tag: "yesterday, held", cell: 4, hold: 700, offset: -1 },
                { tag: "five days back", cell: 0, hold: 0, offset: -5 },
                { tag: "today", cell: 5, hold: 0, offset: 0 },
                { tag: "tomorrow stays out of reach", cell: 6, hold: 0, offset: 0 },
            ]
        }
        function test_clickPicksTheDay(data) {
            const holder = loaded()
            holder.preview.selectedDay.dayOffset = data.offset === 0 ? -2 : 0
            const days = shownDays(holder)
            compare(days.length, 7, "the days on the page on screen")
            const day = days[data.cell]
            // Drawn where it stays, in an active window: the click lands on it.
            verify(inputReady.wait(day), named(day) + " is drawn where it stays")
            const activations = top.activations
            const way = data.hold > 0 ? "a click held " + data.hold + " ms" : "a quick click"
            if (data.hold > 0) {
                mousePress(day)
                // The hold is the input itself (a press and hold), not a wait for a result.
                wait(data.hold)
                mouseRelease(day)
            } else {
                mouseClick(day)
            }
            const picked = holder.preview.selectedDay.dayOffset
            compare(picked, data.cell === 6 ? -2 : data.offset,
                    way + " on " + named(day) + " (cell " + data.cell + ") picked day offset " + picked
                    + "; the app became active " + (top.activations - activations) + " times meanwhile")
        }

        // One Tab from the streak chip, the header's one stop, lands on the selected day of
        // the page on screen, never on a day of a hidden page; the next Tab leaves the strip.
        function test_oneTabStop() {
            const holder = loaded()
            const fault = HomeHeader.oneStopFault(holder.page, item => item.Accessible.name)
            verify(fault === "", fault)
            holder.preview.selectedDay.dayOffset = -1
            holder.preview.selectedDay.dayNumber = new Date(Date.now() - 86400000).getDate()
            const chip = findChild(holder.page, "streakChip")
            verify(inputReady.wait(chip), "the streak chip is drawn where it stays")
            chip.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const day = focused(holder)
            verify(isDayButton(day), "the first Tab lands in the strip")
            verify(day.Accessible.name.indexOf("selected") >= 0, day.Accessible.name)
            compare(shownDays(holder)[4], day)
            keyClick(Qt.Key_Tab)
            verify(!isDayButton(focused(holder)), "the second Tab leaves the strip")
            keyClick(Qt.Key_Backtab)
            compare(focused(holder), day)
        }

        // Left and Right move day by day, Page Up a week back (onto the page before);
        // Enter and Space pick the focused day.
        function test_keysMoveAndPick_data() {
            return [
                { tag: "Left, Enter", keys: [Qt.Key_Left], pick: Qt.Key_Return, offset: -1 },
                { tag: "Left twice, Space", keys: [Qt.Key_Left, Qt.Key_Left], pick: Qt.Key_Space, offset: -2 },
                { tag: "Page Up, Enter", keys: [Qt.Key_PageUp], pick: Qt.Key_Enter, offset: -7 },
                { tag: "Right stops at today", keys: [Qt.Key_Right, Qt.Key_Right], pick: Qt.Key_Return, offset: 0 },
                { tag: "Page Up, Right, Enter", keys: [Qt.Key_PageUp, Qt.Key_Right], pick: Qt.Key_Return, offset: -6 },
            ]
        }
        function test_keysMoveAndPick(data) {
            const holder = loaded()
            const fault = HomeHeader.oneStopFault(holder.page, item => item.Accessible.name)
            verify(fault === "", fault)
            const chip = findChild(holder.page, "streakChip")
            verify(inputReady.wait(chip), "the streak chip is drawn where it stays")
            chip.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(focused(holder).Accessible.name.indexOf("today") >= 0,
                   "Tab from the streak chip lands on today, not on " + named(focused(holder)))
            for (const key of data.keys)
                keyClick(key)
            const day = focused(holder)
            verify(isDayButton(day), data.tag + ": the keys left the strip for " + named(day))
            const activations = top.activations
            keyClick(data.pick)
            const picked = holder.preview.selectedDay.dayOffset
            compare(picked, data.offset, data.tag + " on " + named(day) + " picked day offset " + picked
                    + "; the app became active " + (top.activations - activations) + " times meanwhile")
            // The day picked is on the page on screen, drawn selected.
            tryVerify(() => shownDays(holder).some(d => d === focused(holder)), deadline.ms(5000),
                      data.tag + ": " + named(focused(holder)) + " is on the page on screen")
            verify(focused(holder).Accessible.name.indexOf("selected") >= 0,
                   data.tag + ": " + named(focused(holder)) + " is drawn selected")
        }

        // Paging away with the keyboard and leaving without a pick brings the page of the
        // selected day back.
        function test_leavingShowsTheSelectedDay() {
            const holder = loaded()
            const fault = HomeHeader.oneStopFault(holder.page, item => item.Accessible.name)
            verify(fault === "", fault)
            findChild(holder.page, "streakChip").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_PageUp)
            keyClick(Qt.Key_PageUp)
            tryVerify(() => shownDays(holder).every(d => d.Accessible.name.indexOf("today") < 0))
            keyClick(Qt.Key_Tab)
            tryVerify(() => shownDays(holder).some(d => d.Accessible.name.indexOf("selected") >= 0))
            verify(shownDays(holder).some(d => d.Accessible.name.indexOf("today") >= 0))
        }

        // Every Tab stop after the strip is on screen (inside the window, on the summary
        // page shown), so its focus ring shows.
        function test_tabStopsAfterTheStripAreOnScreen() {
            const holder = loaded()
            const fault = HomeHeader.oneStopFault(holder.page, item => item.Accessible.name)
            verify(fault === "", fault)
            findChild(holder.page, "streakChip").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            for (let i = 0; i < 40 && isDayButton(focused(holder)); ++i)
                keyClick(Qt.Key_Tab)
            const seen = []
            for (let i = 0; i < 14; ++i) {
                const item = focused(holder)
                if (!item || seen.indexOf(item) >= 0)
                    break
                seen.push(item)
                // The pager may slide the page in.
                tryVerify(() => {
                    const p = item.mapToItem(top, item.width / 2, item.height / 2)
                    return p.x > 0 && p.x < top.width && p.y > 0 && p.y < top.height
                }, 1000, (item.Accessible.name || item.objectName) + " is on screen")
                keyClick(Qt.Key_Tab)
            }
            verify(seen.length >= 6, "the cards and the log rows take Tab stops")
        }
    }
}
