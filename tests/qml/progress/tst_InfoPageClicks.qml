import QtQuick
import QtTest
import Brivo.Progress
import Brivo.Services
import Brivo.Ui

// The analytics tab in a window of the app's size, by mouse: a click at the centre of
// "Update", "Update your weight", "?" and a range of the goal chart does what Tab and
// Space do, quick or held.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: infoComponent
        InfoPage {
            id: info
            anchors.fill: parent
            pathModel: PathModel {}
            weightModel: DefaultWeightLogsViewModel { store: ProgressSamples.sampleStore(); preferences: Preferences }
            preferences: Preferences
            store: ProgressSamples.sampleStore()
            environment: AppEnvironment {}
        }
    }

    TestCase {
        name: "InfoPageClicks"
        when: windowShown && inputReady.windowActive

        function initTestCase() {
            ProgressSamples.fill(ProgressSamples.sampleStore(), "fiveYears")
        }

        function loaded() {
            const page = createTemporaryObject(infoComponent, top)
            page.weightModel.performFetch()
            tryVerify(() => findChild(page, "weightDaysPicker").visible)
            page.weightModel.weightDays = 90
            // The column places its cards before the next frame: until then they lie on
            // top of each other.
            const scroll = findChild(page, "infoScroll")
            tryVerify(() => scroll.contentHeight > page.height)
            return page
        }
        function click(item, x, hold) {
            if (hold > 0) {
                mousePress(item, x, item.height / 2)
                wait(hold)
                mouseRelease(item, x, item.height / 2)
            } else {
                mouseClick(item, x, item.height / 2)
            }
        }

        // Each button opens its page: the route kind pushed.
        function test_buttonsOpenTheirPages_data() {
            const rows = []
            for (const hold of [0, 700]) {
                const how = hold ? ", held" : ""
                rows.push({ tag: "Update" + how, name: "updateGoalButton", kind: "UpdateGoalPageLink", hold: hold })
                rows.push({ tag: "Update your weight" + how, name: "updateWeightButton",
                            kind: "HeightWeightDetailsPageLink", hold: hold })
                rows.push({ tag: "?" + how, name: "bmiInfoButton", kind: "BMIPageLink", hold: hold })
            }
            return rows
        }
        function test_buttonsOpenTheirPages(data) {
            const page = loaded()
            const button = findChild(page, data.name)
            click(button, button.width / 2, data.hold)
            compare(page.pathModel.count, 1)
            compare(page.pathModel.kindAt(0), data.kind)
        }

        // By keyboard each button shows the shared focus ring once it has the focus, and
        // Space opens its page.
        function test_buttonsShowTheirFocusRing_data() {
            return test_buttonsOpenTheirPages_data().filter(row => !row.hold)
        }
        function test_buttonsShowTheirFocusRing(data) {
            const page = loaded()
            const button = findChild(page, data.name)
            // The keyboard is in use (the ring shows for keyboard focus only).
            keyClick(Qt.Key_Shift)
            button.forceActiveFocus(Qt.TabFocusReason)
            let ring = null
            for (let i = 0; i < button.children.length; ++i) {
                if (button.children[i].shown !== undefined)
                    ring = button.children[i]
            }
            verify(ring, "no focus ring in " + data.name)
            verify(ring.visible)
            keyClick(Qt.Key_Space)
            compare(page.pathModel.count, 1)
            compare(page.pathModel.kindAt(0), data.kind)
        }

        // The range picker: a click on a segment's centre picks its range.
        function test_rangePicker_data() {
            return [
                { tag: "6 Months", segment: 1, days: 180, hold: 0 },
                { tag: "1 Year, held", segment: 2, days: 365, hold: 700 },
                { tag: "All time", segment: 3, days: 10000, hold: 0 },
            ]
        }
        function test_rangePicker(data) {
            const page = loaded()
            const picker = findChild(page, "weightDaysPicker")
            const segment = picker.width / 4
            click(picker, segment * data.segment + segment / 2, data.hold)
            compare(page.weightModel.weightDays, data.days)
        }
    }
}
