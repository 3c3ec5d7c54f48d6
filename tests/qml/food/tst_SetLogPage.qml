import QtQuick
import QtTest
import Brivo.Food
import Brivo.Home
import Brivo.Services

// The food detail page as a user works it, in a window of the app's size: the servings
// stepper by mouse, and Save and Fix Results reached with Tab and pressed with Enter.
Item {
    id: top
    width: 390
    height: 844

    // An analysed food as the queue stores it, with the given serving count.
    function analysedFood(quantity) {
        return {
            id: "6F1C2E3A-4B5D-4E6F-8A9B-0C1D2E3F4A5B", date: 794061000.25, name: "Beer and pretzel",
            carbs: 40, protein: 6, fats: 3, servingCalories: 310, quantity: quantity,
            healthRating: { rating: 4, tip1: "Less salt", tip2: "Drink water", tip3: "Add fibre" },
            ingredients: [{ id: "11111111-2222-4333-8444-55555555AAAA", name: "Pretzel", protein: 5,
                            carbs: 30, fats: 2, calories: 150, isAdded: true }],
            isBookmarked: false, isOriginal: true, isForEdtingSavedFood: false
        }
    }

    Component {
        id: pageComponent
        Item {
            id: holder
            property var food: null
            property alias preview: preview
            property alias page: setLog
            anchors.fill: parent
            // An empty day over a store of its own.
            HomePreview { id: preview; preferences: Preferences; withSamples: false }
            SetLogPage {
                id: setLog
                anchors.fill: parent
                originalFood: holder.food
                initialData: null
                numPagesToPop: 1
                pathModel: preview.pathModel
                selectedDay: preview.selectedDay
                preferences: Preferences
                pendingLogs: preview.pendingLogs
                store: preview.dailyLogs.store
                environment: null
            }
        }
    }

    TestCase {
        name: "SetLogPage"
        when: windowShown && inputReady.windowActive

        function openPage(food) {
            const holder = createTemporaryObject(pageComponent, top, { food: food })
            tryVerify(() => !holder.preview.dailyLogs.loading)
            tryVerify(() => holder.page.viewModel.quantity > 0)
            return holder
        }

        // Tabs from where the focus is until `name` has it; fails when the walk comes
        // round without reaching it.
        function tabTo(page, name) {
            const seen = []
            for (let i = 0; i < 60; ++i) {
                keyClick(Qt.Key_Tab)
                const item = page.Window.activeFocusItem
                verify(item, "Tab leaves the focus somewhere")
                if (item.objectName === name)
                    return item
                seen.push(item.objectName)
            }
            fail("Tab never reached " + name + ": " + seen.join(", "))
        }

        // The minus button takes half a serving off any count from ½ up to 10 (one off
        // above 10); the named fractions step ½ → ⅓ → ¼, where it stays. Each row clicks
        // the button once per listed count and reads the stepper after the last.
        function test_minusButton_data() {
            return [
                { tag: "0.75 to 0.25, then stays", start: 0.75, quantities: [0.25, 0.25], shown: "¼" },
                { tag: "1.25 to 0.75", start: 1.25, quantities: [0.75], shown: "0.75" },
                { tag: "1.25 to 0.75 to 0.25", start: 1.25, quantities: [0.75, 0.25], shown: "¼" },
                { tag: "1 to ½ to ⅓ to ¼", start: 1, quantities: [0.5, 1 / 3, 0.25, 0.25], shown: "¼" },
                { tag: "2.5 to 2", start: 2.5, quantities: [2], shown: "2" },
                { tag: "11 to 10 to 9.5", start: 11, quantities: [10, 9.5], shown: "9.5" },
            ]
        }
        function test_minusButton(data) {
            const holder = openPage(analysedFood(data.start))
            const minus = findChild(holder.page, "minusButton")
            for (let i = 0; i < data.quantities.length; ++i) {
                mouseClick(minus)
                fuzzyCompare(holder.page.viewModel.quantity, data.quantities[i], 1e-9)
            }
            compare(findChild(holder.page, "servingText").text, data.shown)
        }

        // A food typed in by hand: more servings and Save, by keyboard only; the food
        // reaches the day's log.
        function test_saveByKeyboard() {
            const holder = openPage(null)
            compare(holder.preview.dailyLogs.logs.count, 0)
            findChild(holder.page, "backButton").forceActiveFocus()
            tabTo(holder.page, "plusButton")
            keyClick(Qt.Key_Space)
            compare(holder.page.viewModel.quantity, 1.5)
            tabTo(holder.page, "saveButton")
            keyClick(Qt.Key_Return)
            tryCompare(holder.preview.dailyLogs.logs, "count", 1)
        }

        // An analysed food offers Fix Results, reached with Tab like Save; Enter opens the
        // correction page.
        function test_fixResultsByKeyboard() {
            const holder = openPage(analysedFood(2))
            verify(findChild(holder.page, "fixResultsButton").visible)
            findChild(holder.page, "backButton").forceActiveFocus()
            tabTo(holder.page, "saveButton")
            findChild(holder.page, "backButton").forceActiveFocus()
            tabTo(holder.page, "fixResultsButton")
            const before = holder.preview.pathModel.count
            keyClick(Qt.Key_Enter)
            compare(holder.preview.pathModel.count, before + 1)
        }
    }
}
