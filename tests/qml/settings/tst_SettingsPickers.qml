import QtQuick
import QtTest
import Brivo.Platform
import Brivo.Services
import Brivo.Settings

// The settings edit pages driven by mouse, wheel and keys: wheels, the goal ruler and the
// gender options, with the value checked in the page's view model.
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
        name: "SettingsPickers"
        when: windowShown && inputReady.windowActive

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
        function named(page, name) {
            return find(page, i => i.visible && String(i.Accessible.name) === name
                        && (i.activeFocusOnTab || i.focusPolicy !== undefined))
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
        // The page's view model: the child object that has the property asked for.
        function model(page, property) {
            for (let i = 0; i < page.data.length; ++i) {
                if (page.data[i][property] !== undefined && !(page.data[i] instanceof Item))
                    return page.data[i]
            }
            return null
        }
        function drag(item, x, y, dx, dy) {
            mousePress(item, x, y)
            const steps = Math.max(4, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 5))
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, x + dx * i / steps, y + dy * i / steps)
            mouseRelease(item, x + dx, y + dy)
        }

        function test_wheels_data() {
            return [
                { tag: "pounds by wheel", page: "HeightWeightDetailsPage", unit: "imperial", wheel: "Weight in pounds",
                  how: "wheel", rows: 3, property: "lb", change: 3 },
                { tag: "feet by drag", page: "HeightWeightDetailsPage", unit: "imperial", wheel: "Height, feet",
                  how: "drag", rows: -1, property: "feet", change: -1 },
                { tag: "centimetres by drag", page: "HeightWeightDetailsPage", unit: "metric", wheel: "Height in centimetres",
                  how: "drag", rows: 2, property: "cm", change: 2 },
                { tag: "kilograms by keys", page: "HeightWeightDetailsPage", unit: "metric", wheel: "Weight in kilograms",
                  how: "keys", rows: -2, property: "kg", change: -2 },
                { tag: "year by wheel", page: "BirthdayDetailsPage", unit: "imperial", wheel: "Year",
                  how: "wheel", rows: -5, property: "year", change: -5 },
                { tag: "month by click", page: "BirthdayDetailsPage", unit: "imperial", wheel: "Month",
                  how: "click", rows: -1, property: "month", change: -1 }
            ]
        }
        function test_wheels(data) {
            Preferences.measurementType = data.unit
            Preferences.birthday = new Date(1990, 5, 15, 12)
            const page = open(data.page)
            const vm = model(page, data.property)
            verify(vm, data.property)
            const wheel = named(page, data.wheel)
            verify(wheel, data.wheel)
            const before = vm[data.property]
            const row = wheel.height / wheel.visibleItemCount
            if (data.how === "wheel") {
                for (let i = 0; i < Math.abs(data.rows); ++i)
                    mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, data.rows > 0 ? -120 : 120)
            } else if (data.how === "drag") {
                drag(wheel, wheel.width / 2, wheel.height / 2, 0, -data.rows * row)
            } else if (data.how === "click") {
                mouseClick(wheel, wheel.width / 2, wheel.height / 2 + data.rows * row)
            } else {
                wheel.forceActiveFocus()
                for (let i = 0; i < Math.abs(data.rows); ++i)
                    keyClick(data.rows > 0 ? Qt.Key_Up : Qt.Key_Down)
            }
            compare(vm[data.property], before + data.change)
            compare(wheel.value, before + data.change)
        }

        function test_goalRuler_data() {
            return [
                { tag: "drag left", moves: [-30], change: 3 },
                { tag: "two drags", moves: [-30, 100], change: -7 },
                { tag: "wheel", notches: [120, 120], change: 2 }
            ]
        }
        function test_goalRuler(data) {
            Preferences.measurementType = "imperial"
            const page = open("UpdateGoalPage")
            const vm = model(page, "offset")
            verify(vm)
            const ruler = named(page, "Goal weight")
            verify(ruler)
            const before = vm.offset
            for (const dx of data.moves || [])
                drag(ruler, ruler.width / 2, 25, dx, 0)
            for (const n of data.notches || [])
                mouseWheel(ruler, ruler.width / 2, 25, 0, n)
            compare(vm.offset, before + data.change)
            compare(ruler.valueAt(ruler.offsetX), vm.offset)
        }

        function test_genderOptions_data() {
            return [{ tag: "Male", option: "Male" }, { tag: "Female", option: "Female" }, { tag: "Other", option: "Other" }]
        }
        function test_genderOptions(data) {
            const page = open("GenderDetailsPage")
            const vm = model(page, "gender")
            verify(vm)
            const row = named(page, data.option)
            verify(row, data.option)
            Haptics.clear()
            mouseClick(row)
            compare(vm.gender, data.option)
            verify(row.selected)
            // The tap's haptic is the view model's (its environment here has none), not a
            // second one from the row.
            compare(Haptics.countOf(Haptics.LightImpact), 0)
        }
    }
}
