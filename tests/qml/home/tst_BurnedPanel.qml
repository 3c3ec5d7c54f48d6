import QtQuick
import QtTest
import Brivo.Home
import Brivo.Services
import "Pagers.js" as Pagers

// The "Add burned calories to daily goal" panel on the home page's second summary page,
// in a window of the app's size, by mouse: the switch keeps its choice, "Done" closes the
// panel for good and the calories-burned card with its breakdown shows.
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
                currentPage: 1
            }
        }
    }

    TestCase {
        name: "BurnedPanel"
        when: windowShown && inputReady.windowActive

        function init() {
            Preferences.isDismissedBurnedPopup = false
            Preferences.isBurnedCalories = false
        }

        function loaded() {
            const holder = createTemporaryObject(pageComponent, top)
            tryVerify(() => !holder.preview.dailyLogs.loading)
            const done = findChild(holder.page, "burnedDone")
            // The pager has slid the activity page in, and rests there.
            const pager = Pagers.viewOf(done)
            verify(pager, "the pager's view")
            tryVerify(() => {
                const p = done.mapToItem(top, done.width / 2, done.height / 2)
                return p.x > 0 && p.x < top.width && Pagers.atRest(pager)
            }, 5000, "the activity page rests in the window")
            return holder
        }

        function test_doneClosesThePanel_data() {
            return [
                { tag: "quick click", hold: 0 },
                { tag: "held click", hold: 700 },
            ]
        }
        function test_doneClosesThePanel(data) {
            const holder = loaded()
            const done = findChild(holder.page, "burnedDone")
            const toggle = findChild(holder.page, "burnedSwitch")
            verify(done.visible)
            // Named by what it is done with, starting with the word on show.
            compare(done.Accessible.name, "Done with adding burned calories")
            mouseClick(toggle)
            compare(Preferences.isBurnedCalories, true)
            if (data.hold > 0) {
                mousePress(done)
                wait(data.hold)
                mouseRelease(done)
            } else {
                mouseClick(done)
            }
            compare(Preferences.isDismissedBurnedPopup, true)
            compare(Preferences.isBurnedCalories, true)
            tryCompare(done, "visible", false)
            verify(!toggle.visible)
            // The veil that kept taps off the card is gone with the panel, and the card
            // shows its total.
            verify(!findChild(holder.page, "burnedVeil").visible)
            verify(findChild(holder.page, "burnedTotal").visible)
        }

        // Once closed, the panel stays closed on a page built anew (a restart).
        function test_closedStaysClosed() {
            Preferences.isDismissedBurnedPopup = true
            const holder = loaded()
            verify(!findChild(holder.page, "burnedDone").visible)
            verify(!findChild(holder.page, "burnedSwitch").visible)
            verify(!findChild(holder.page, "burnedVeil").visible)
        }
    }
}
