import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Platform
import Brivo.Activity

// The steps-and-exercise card: the connect cover follows the permission and asks for
// the steps when nobody asked yet; the calories panel stays closed once "Done" was tapped.
Item {
    id: top
    width: 390
    height: 500

    QtObject {
        id: prefs
        property bool isDismissedBurnedPopup: false
        property bool isBurnedCalories: false
        function saveValue(property, value) {
            prefs[property] = value
            return ""
        }
    }

    Component {
        id: tabComponent
        StepsAndExerciseTab {
            width: 390
            preferences: prefs
        }
    }

    TestCase {
        name: "StepsAndExerciseTab"
        when: windowShown && inputReady.windowActive

        function init() {
            prefs.isDismissedBurnedPopup = false
            prefs.isBurnedCalories = false
            Haptics.clear()
        }

        function shown(tab, name) {
            const item = findChild(tab, name)
            return item && item.visible ? item : null
        }

        function test_coverAsksForStepsOnlyWhenNotRequested_data() {
            return [
                { tag: "not requested", status: "notRequested", cover: true, asks: 1 },
                { tag: "no data", status: "noData", cover: true, asks: 0 },
                { tag: "granted", status: "granted", cover: false, asks: 0 },
            ]
        }
        function test_coverAsksForStepsOnlyWhenNotRequested(data) {
            const tab = createTemporaryObject(tabComponent, top, { stepsPermissionStatus: data.status })
            const spy = createTemporaryObject(spyComponent, top, { target: tab, signalName: "requestStepsAccess" })
            const cover = shown(tab, "connectCover")
            compare(cover !== null, data.cover)
            if (cover)
                mouseClick(cover)
            compare(spy.count, data.asks)
        }

        function test_doneClosesThePanelForGood() {
            const tab = createTemporaryObject(tabComponent, top)
            const toggle = shown(tab, "burnedSwitch")
            verify(toggle)
            mouseClick(toggle)
            verify(prefs.isBurnedCalories)
            const done = shown(tab, "burnedDone")
            mouseClick(done)
            verify(prefs.isDismissedBurnedPopup)
            compare(Haptics.count, 1)
            tryVerify(() => shown(tab, "burnedDone") === null)
            // A new card (as after a restart) starts closed.
            const again = createTemporaryObject(tabComponent, top)
            verify(shown(again, "burnedDone") === null)
        }

        function test_figuresShow() {
            const tab = createTemporaryObject(tabComponent, top, {
                stepsPermissionStatus: "granted", selectedDaySteps: 8123,
                weekSteps: [0, 0, 5000, 0, 0, 0, 10000],
                summaryData: { burnedCalories: 512, burnedCaloriesByWalking: 363, averageHealthScore: 7 }
            })
            compare(findChild(tab, "stepsCount").text, "8123")
            compare(findChild(tab, "burnedTotal").text, "512")
            compare(findChild(tab, "scoreText").text, "7/10")
            verify(!shown(tab, "connectCover"))
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
