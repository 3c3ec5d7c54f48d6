import QtQuick
import QtTest
import Brivo.Widget

// The two widget views in their three states: what each shows, what a click, Enter or
// Space opens, and that every control has a name and is reached with Tab.
Item {
    id: top
    width: 400
    height: 400

    Component {
        id: smallComponent
        GeneralInfoWidgetView {
            width: 158
            height: 158
            widget: WidgetViewModel {}
        }
    }
    Component {
        id: mediumComponent
        DetailWidgetView {
            width: 338
            height: 158
            widget: WidgetViewModel {}
        }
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
    function textsShown(item, out) {
        if (item.visible === false)
            return out
        if (item.text !== undefined && typeof item.text === "string")
            out.push(item.text)
        for (let i = 0; i < item.children.length; ++i)
            textsShown(item.children[i], out)
        return out
    }

    TestCase {
        name: "WidgetViews"
        when: windowShown && inputReady.windowActive

        function test_smallFigures_data() {
            return [
                { tag: "a quarter left", left: 250, goal: 2000, number: "250", word: "left" },
                { tag: "over", left: -120, goal: 2000, number: "120", word: "<b>over</b>" },
                { tag: "nothing eaten", left: 2000, goal: 2000, number: "2000", word: "left" },
                { tag: "goal 0", left: 0, goal: 0, number: "0", word: "left" },
            ]
        }
        function test_smallFigures(data) {
            const view = createTemporaryObject(smallComponent, top)
            view.widget.showGeneral("active", data.left, data.goal)
            compare(find(view, "caloriesNumber").text, data.number)
            compare(find(view, "caloriesLabel").text, "Calories " + data.word)
            verify(isFinite(view.widget.progress))
        }

        // The ring's figure keeps every digit of a 64-bit figure, which a QML number would
        // round past 2^53, in both widgets.
        function test_ringKeepsEveryDigit_data() {
            return [
                { tag: "8201642812467405768 left", left: "8201642812467405768",
                  number: "8201642812467405768", word: "left" },
                { tag: "9223372036854775806 over", left: "-9223372036854775806",
                  number: "9223372036854775806", word: "<b>over</b>" },
            ]
        }
        function test_ringKeepsEveryDigit(data) {
            for (const component of [smallComponent, mediumComponent]) {
                const view = createTemporaryObject(component, top)
                view.widget.showDetail("active", { totalCaloriesGoal: "2000", caloriesLeft: data.left })
                compare(find(view, "caloriesNumber").text, data.number)
                compare(find(view, "caloriesLabel").text, "Calories " + data.word)
            }
        }

        function test_smallOpensLogFoodOnlyWithFigures_data() {
            return [
                { tag: "active", state: "active", opened: "brivowidget://generalinfowidget/logcalories" },
                { tag: "not onboarded", state: "notOnboarded", opened: "" },
                { tag: "placeholder", state: "placeholder", opened: "" },
            ]
        }
        function test_smallOpensLogFoodOnlyWithFigures(data) {
            const view = createTemporaryObject(smallComponent, top)
            view.widget.showGeneral(data.state, 100, 2000)
            mouseClick(view, 79, 79)
            compare(view.widget.lastOpened.toString(), data.opened)
            const texts = textsShown(view, []).join("|")
            compare(texts.indexOf("you must first set up your account") >= 0, data.state === "notOnboarded")
        }

        function test_smallKeyboard() {
            const view = createTemporaryObject(smallComponent, top)
            view.widget.showGeneral("active", 100, 2000)
            view.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const focused = view.Window.activeFocusItem
            verify(focused !== null && focused.Accessible.name.indexOf("Log your food") === 0)
            keyClick(Qt.Key_Space)
            compare(view.widget.lastOpened.toString(), "brivowidget://generalinfowidget/logcalories")
        }

        function test_mediumTiles_data() {
            return [
                { tag: "scan food", tile: "scanFoodTile", opened: "brivowidget://generalinfowidget/scanfood" },
                { tag: "barcode", tile: "barcodeTile", opened: "brivowidget://generalinfowidget/scanbarcode" },
            ]
        }
        function test_mediumTiles(data) {
            const view = createTemporaryObject(mediumComponent, top)
            view.widget.showDetail("active", { totalCaloriesGoal: 2000, caloriesLeft: 500, proteinConsumed: 40,
                proteinGoal: 60, carbConsumed: 80, carbGoal: 90, fatConsumed: 10, fatGoal: 30 })
            const tile = find(view, data.tile)
            mouseClick(tile)
            compare(view.widget.lastOpened.toString(), data.opened)
            // The tiles scale with the widget.
            fuzzyCompare(tile.width, 0.224 * 338, 0.01)
            fuzzyCompare(find(view, "caloriesCard").width, 0.73 * 338, 0.01)
        }

        function test_mediumCardOpensTheAppWithoutLink() {
            const view = createTemporaryObject(mediumComponent, top)
            view.widget.showDetail("active", { totalCaloriesGoal: 2000, caloriesLeft: 500 })
            let opened = []
            view.widget.opened.connect(link => opened.push(link.toString()))
            mouseClick(find(view, "caloriesCard"), 20, 20)
            compare(opened, [""])
        }

        function test_mediumWithoutFiguresOpensNothing_data() {
            return [ { tag: "not onboarded", state: "notOnboarded" }, { tag: "placeholder", state: "placeholder" } ]
        }
        function test_mediumWithoutFiguresOpensNothing(data) {
            const view = createTemporaryObject(mediumComponent, top)
            view.widget.showDetail(data.state, {})
            for (let x = 20; x < 338; x += 40)
                mouseClick(view, x, 79)
            compare(view.widget.lastOpened.toString(), "")
        }

        function test_mediumKeyboardWalk() {
            const view = createTemporaryObject(mediumComponent, top)
            view.widget.showDetail("active", { totalCaloriesGoal: 2000, caloriesLeft: 500 })
            view.forceActiveFocus()
            let names = []
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = view.Window.activeFocusItem
                verify(focused.Accessible.name.length > 0)
                names.push(focused.Accessible.name.split(",")[0])
            }
            compare(names, ["Open Brivo", "Scan Food", "Barcode"])
            keyClick(Qt.Key_Return)
            compare(view.widget.lastOpened.toString(), "brivowidget://generalinfowidget/scanbarcode")
        }
    }
}
