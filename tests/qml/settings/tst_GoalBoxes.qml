import QtQuick
import QtTest
import Brivo.Services
import Brivo.Settings

// The goal boxes typed key by key, in a locale that groups digits: every digit typed is
// kept where it was typed, reaches the page's view model and, after "Done", the stored
// goal.
Item {
    id: top
    width: 390
    height: 844

    SettingsServices {
        id: services
        preferences: Preferences
    }

    AppEnvironment { id: environment }
    QtObject {
        id: fakePath
        function append(value) {}
        function popTop() {}
    }

    TestCase {
        name: "GoalBoxes"
        when: windowShown && inputReady.windowActive

        function initTestCase() {
            testLocale.use("en_US")
        }
        function cleanupTestCase() {
            testLocale.use("")
        }

        function find(item, test) {
            if (test(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], test)
                if (found)
                    return found
            }
            return null
        }
        // A button of the bar that shows while a box has the keyboard, once it is in.
        function button(page, name) {
            const bar = find(page, i => i.objectName === "goalsBar")
            tryCompare(bar, "opacity", 1)
            return find(bar, i => i.objectName === name)
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }
        function open(name) {
            const component = Qt.createComponent("qrc:/qt/qml/Brivo/Settings/" + name + ".qml")
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, top, {
                link: null, services: services, environment: environment, pathModel: fakePath, dismissAction: function() {}
            })
            verify(page)
            page.width = top.width
            page.height = top.height
            waitForRendering(page)
            return page
        }
        // Clicks the box, empties it, types `typed`, moves the caret `left` places back and
        // types `insert` there.
        function edit(box, typed, left, insert) {
            mouseClick(box)
            verify(box.field.activeFocus)
            box.field.selectAll()
            keyClick(Qt.Key_Backspace)
            type(typed)
            for (let i = 0; i < left; ++i)
                keyClick(Qt.Key_Left)
            type(insert)
        }

        function test_goals_data() {
            return [
                { tag: "calories, five digits", box: "goalBox0", goal: "calories", key: "calorieGoal",
                  typed: "12345", left: 0, insert: "", expected: 12345 },
                { tag: "protein, a digit put in the middle", box: "goalBox1", goal: "protein", key: "proteinGoal",
                  typed: "12345", left: 2, insert: "9", expected: 123945 },
                { tag: "carbs, a digit put in front", box: "goalBox2", goal: "carbs", key: "carbsGoal",
                  typed: "2500", left: 4, insert: "1", expected: 12500 },
                { tag: "fats, three digits", box: "goalBox3", goal: "fats", key: "fatsGoal",
                  typed: "150", left: 0, insert: "", expected: 150 }
            ]
        }
        function test_goals(data) {
            const page = open("AdjustGoalsPage")
            const box = find(page, i => i.objectName === data.box)
            verify(box, data.box)
            edit(box, data.typed, data.left, data.insert)
            compare(page.viewModel[data.goal], data.expected)
            // The box shows every digit typed, in the order typed.
            compare(box.field.text.replace(/[^0-9]/g, ""), String(data.expected))
            const done = button(page, "doneButton")
            verify(done)
            mouseClick(done)
            compare(Preferences[data.key], data.expected)
            // Away from the keyboard the box shows the stored goal in the locale's form.
            compare(box.field.text, Number(data.expected).toLocaleString(Qt.locale(), "f", 0))
        }

        function test_revertWhileTyping() {
            Preferences.calorieGoal = 2100
            const page = open("AdjustGoalsPage")
            const box = find(page, i => i.objectName === "goalBox0")
            edit(box, "1800", 0, "")
            compare(page.viewModel.calories, 1800)
            mouseClick(button(page, "revertButton"))
            compare(page.viewModel.calories, 2100)
            compare(box.field.text.replace(/[^0-9]/g, ""), "2100")
            verify(box.field.activeFocus)
            // Typing on after the revert goes on from the reverted figure.
            keyClick(Qt.Key_End)
            type("5")
            compare(page.viewModel.calories, 21005)
        }

        function test_planValue_data() {
            return [
                { tag: "five digits", typed: "12345", left: 0, insert: "", expected: 12345 },
                { tag: "a digit put in the middle", typed: "1800", left: 2, insert: "5", expected: 18500 },
                { tag: "letters are not taken", typed: "18a0", left: 0, insert: "", expected: 180 }
            ]
        }
        function test_planValue(data) {
            const page = open("EditPlanMacroPage")
            const box = find(page, i => i.objectName === "valueBox")
            verify(box)
            edit(box, data.typed, data.left, data.insert)
            compare(page.viewModel.currentVal, data.expected)
            compare(box.field.text.replace(/[^0-9]/g, ""), String(data.expected))
        }
    }
}
