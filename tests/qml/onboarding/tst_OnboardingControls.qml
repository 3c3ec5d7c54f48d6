import QtQuick
import QtTest
import Brivo.Onboarding

// The onboarding pages driven as a user drives them, by mouse, wheel and keys, with the
// answers checked in the state object the pages are bound to.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: stateComponent
        OnboardingViewModel {}
    }
    Component {
        id: heightWeightComponent
        HeightWeightView {
            width: 342
            height: 600
        }
    }
    Component {
        id: birthdayComponent
        BirthdayView {
            id: birthday
            property OnboardingViewModel vm: OnboardingViewModel {}
            width: 342
            height: 600
            month: vm.month
            day: vm.day
            year: vm.year
            daysInMonth: vm.daysInMonth
            months: ["January", "February", "March", "April", "May", "June", "July", "August", "September",
                     "October", "November", "December"]
            onMonthPicked: v => vm.month = v
            onDayPicked: v => vm.day = v
            onYearPicked: v => vm.year = v
        }
    }
    Component {
        id: goalWeightComponent
        GoalWeightView {
            property OnboardingViewModel vm: OnboardingViewModel {}
            width: 342
            height: 600
            currentWeight: vm.weight
            offset: vm.goalOffset
            unitText: vm.unitText
            onOffsetPicked: v => vm.goalOffset = v
        }
    }
    Component {
        id: genderComponent
        GenderView {
            property OnboardingViewModel vm: OnboardingViewModel {}
            width: 342
            height: 600
            gender: vm.gender
            onGenderChosen: v => vm.gender = v
        }
    }
    Component {
        id: promoComponent
        PromoCodeView {
            property OnboardingViewModel vm: OnboardingViewModel {}
            width: 342
            height: 600
            promoCode: vm.promoCode
            onPromoCodeEdited: v => vm.promoCode = v
        }
    }

    TestCase {
        name: "OnboardingControls"
        when: windowShown && inputReady.windowActive

        // A pointer drag in small steps, as a hand makes it.
        function drag(item, x, y, dx, dy) {
            mousePress(item, x, y)
            const steps = Math.max(4, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 5))
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, x + dx * i / steps, y + dy * i / steps)
            mouseRelease(item, x + dx, y + dy)
        }

        function named(item, name) {
            if (item.visible === false)
                return null
            if (String(item.Accessible.name) === name && (item.activeFocusOnTab || item.focusPolicy !== undefined))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = named(item.children[i], name)
                if (found)
                    return found
            }
            return null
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
        function texts(item, found) {
            if (item.visible === false)
                return found
            if (item.text !== undefined && item.paintedWidth !== undefined && String(item.text) !== "")
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                texts(item.children[i], found)
            return found
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }
        function makeState() {
            const vm = createTemporaryObject(stateComponent, top)
            verify(vm)
            return vm
        }
        // Turns a wheel as a user would: "drag" by whole rows (upwards brings later rows),
        // "wheel" by notches (turning down brings later rows), "click" on a row below the
        // centre, "keys" by Down presses.
        function turn(wheel, how, rows) {
            const row = wheel.height / wheel.visibleItemCount
            const cx = wheel.width / 2
            const cy = wheel.height / 2
            if (how === "drag") {
                drag(wheel, cx, cy, 0, -rows * row)
            } else if (how === "wheel") {
                for (let i = 0; i < Math.abs(rows); ++i)
                    mouseWheel(wheel, cx, cy, 0, rows > 0 ? -120 : 120)
            } else if (how === "click") {
                mouseClick(wheel, cx, cy + rows * row)
            } else {
                wheel.forceActiveFocus()
                for (let i = 0; i < Math.abs(rows); ++i)
                    keyClick(rows > 0 ? Qt.Key_Up : Qt.Key_Down)
            }
            wait(0)
        }

        function test_heightWeightWheels_data() {
            return [
                { tag: "pounds by drag", metric: false, wheel: "Pounds", how: "drag", rows: 3, pick: "lb", expected: 123 },
                { tag: "pounds by wheel", metric: false, wheel: "Pounds", how: "wheel", rows: -2, pick: "lb", expected: 118 },
                { tag: "feet by wheel", metric: false, wheel: "Feet", how: "wheel", rows: 1, pick: "feet", expected: 6 },
                { tag: "inches by click", metric: false, wheel: "Inches", how: "click", rows: 2, pick: "inch", expected: 8 },
                { tag: "inches by keys", metric: false, wheel: "Inches", how: "keys", rows: -1, pick: "inch", expected: 5 },
                { tag: "centimetres by drag", metric: true, wheel: "Centimetres", how: "drag", rows: 4, pick: "cm", expected: 174 },
                { tag: "kilograms by wheel", metric: true, wheel: "Kilograms", how: "wheel", rows: 3, pick: "kg", expected: 73 },
                { tag: "centimetres dragged down", metric: true, wheel: "Centimetres", how: "drag", rows: -3,
                  pick: "cm", expected: 170 - 3 }
            ]
        }
        function test_heightWeightWheels(data) {
            const vm = makeState()
            if (data.metric)
                vm.applyHeightWeight(true, 5, 7, 170, 70, 154)
            const page = createTemporaryObject(heightWeightComponent, top, { viewModel: vm })
            verify(page)
            waitForRendering(page)
            const wheel = named(page, data.wheel)
            verify(wheel, data.wheel)
            turn(wheel, data.how, data.rows)
            tryCompare(vm.heightWeightPicks(), data.pick, data.expected)
            compare(vm.metric, data.metric)
            // The wheel shows the row it reported.
            compare(wheel.value, data.expected)
            compare(Math.round(wheel.position), wheel.values.indexOf(data.expected))
        }

        function test_birthdayWheels_data() {
            return [
                { tag: "year by drag", wheel: "Year", how: "drag", rows: -4, field: "year", expected: 2020 },
                { tag: "year by wheel", wheel: "Year", how: "wheel", rows: -2, field: "year", expected: 2022 },
                { tag: "month by click", wheel: "Month", how: "click", rows: 2, field: "month", expected: 2 },
                { tag: "day by wheel", wheel: "Day", how: "wheel", rows: 4, field: "day", expected: 5 },
                { tag: "day by drag", wheel: "Day", how: "drag", rows: 1, field: "day", expected: 2 }
            ]
        }
        function test_birthdayWheels(data) {
            const page = createTemporaryObject(birthdayComponent, top)
            verify(page)
            const vm = page.vm
            waitForRendering(page)
            const wheel = named(page, data.wheel)
            verify(wheel, data.wheel)
            turn(wheel, data.how, data.rows)
            tryCompare(vm, data.field, data.expected)
        }

        // Scrolling to 1992 by wheel, one notch at a time, lands on 1992 in the answers.
        function test_birthdayLongTurn() {
            const page = createTemporaryObject(birthdayComponent, top)
            const vm = page.vm
            waitForRendering(page)
            const wheel = named(page, "Year")
            turn(wheel, "wheel", -(vm.year - 1992))
            compare(vm.year, 1992)
            compare(wheel.Accessible.description, "1992")
        }

        function test_goalRuler_data() {
            // Imperial, 120 lb: the goal weight is held within 50 to 700 lb, an offset of
            // -70 to 580.
            return [
                { tag: "drag left raises", moves: [-25], expected: 3 },
                { tag: "drag right lowers", moves: [42], expected: -4 },
                { tag: "past the lower clamp", moves: [1300], expected: -70 },
                { tag: "back from the clamp at once", moves: [1300, -20], expected: -68 },
                { tag: "wheel up", wheel: [120, 120], expected: 2 },
                { tag: "wheel down past the clamp", start: -69, wheel: [-120, -120, -120], expected: -70 },
                { tag: "keys", keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Left, Qt.Key_Right], expected: 2 }
            ]
        }
        function test_goalRuler(data) {
            const page = createTemporaryObject(goalWeightComponent, top)
            verify(page)
            const vm = page.vm
            vm.goalOffset = data.start || 0
            waitForRendering(page)
            const ruler = named(page, "Goal weight")
            verify(ruler)
            for (const dx of data.moves || [])
                drag(ruler, ruler.width / 2, 25, dx, 0)
            for (const d of data.wheel || [])
                mouseWheel(ruler, ruler.width / 2, 25, 0, d)
            if (data.keys) {
                ruler.forceActiveFocus()
                for (const k of data.keys)
                    keyClick(k)
            }
            compare(vm.goalOffset, data.expected)
            compare(ruler.offset, data.expected)
            // A screen reader is told the goal weight itself, after whether it means losing
            // or gaining weight, within the goals taken.
            compare(ruler.value, 120 + data.expected)
            compare(ruler.Accessible.description,
                    (data.expected > 0 ? "Gain weight, " : data.expected < 0 ? "Lose weight, " : "Maintain weight, ")
                    + (120 + data.expected) + " lbs")
            compare(ruler.minimumValue, 50)
            compare(ruler.maximumValue, 700)
            // The ruler shows the stored offset: the tick under its centre is that value.
            compare(ruler.valueAt(ruler.offsetX), data.expected)
        }

        function test_genderRows_data() {
            return [{ tag: "Male", option: "Male" }, { tag: "Female", option: "Female" }, { tag: "Other", option: "Other" }]
        }
        function test_genderRows(data) {
            const page = createTemporaryObject(genderComponent, top)
            verify(page)
            const vm = page.vm
            waitForRendering(page)
            const row = named(page, data.option)
            verify(row, data.option)
            // The option's text is drawn, inside its row.
            const label = texts(row, []).find(t => t.text === data.option)
            verify(label, "no text " + data.option)
            verify(label.paintedWidth > 0 && label.width > 0, data.option + " drawn 0 wide")
            mouseClick(row)
            compare(vm.gender, data.option)
        }

        // Every option of a picture page shows its own picture, and a click answers.
        function test_optionPictures_data() {
            return [
                { tag: "WorkoutView", answer: "workoutAmount", options: ["0-2", "3-5", "6+"] },
                { tag: "OtherCaloriesTrackingApp", answer: "otherAppOption", options: ["No", "Yes"] },
                { tag: "ReasonNotToReachGoalView", answer: "reasonNotToReachGoal",
                  options: ["Lack of consistency", "Unhealthy eating habits", "Lack of support", "Busy schedule",
                            "Lack of meal inspiration"] },
                { tag: "DietChoiceView", answer: "specificDiet", options: ["Classic", "Pescatarian", "Vegetarian", "Vegan"] },
                { tag: "AccomplishView", answer: "target",
                  options: ["Eat and live healthier", "Boost my energy and mood", "Stay motivated and consistent",
                            "Feel better about my body"] }
            ]
        }
        function test_optionPictures(data) {
            const component = Qt.createComponent("qrc:/qt/qml/Brivo/Onboarding/" + data.tag + ".qml")
            compare(component.status, Component.Ready, component.errorString())
            const props = { width: 342, height: 700 }
            props[data.answer] = ""
            const page = createTemporaryObject(component, top, props)
            verify(page)
            page[data.answer + "Chosen"].connect(v => page[data.answer] = v)
            waitForRendering(page)
            const sources = []
            for (const option of data.options) {
                const row = named(page, option)
                verify(row, option)
                const picture = find(row, i => i.status !== undefined && i.source !== undefined)
                verify(picture, "no picture for " + option)
                compare(picture.status, Image.Ready, option + ": " + picture.source)
                verify(picture.paintedWidth > 0, option)
                sources.push(String(picture.source))
                mouseClick(row)
                compare(page[data.answer], option)
            }
            // One picture per option, none shared.
            compare(sources.filter((v, i, all) => all.indexOf(v) === i).length, sources.length)
        }

        // The pictures the pages name are drawn: the plan's four tips, the trusted users and
        // the two reviewers, each its own picture.
        function test_namedPictures_data() {
            return [
                { tag: "plan tips", page: "ThePlanView", names: ["PlanTip1", "PlanTip2", "PlanTip3", "PlanTip4"] },
                { tag: "social proof", page: "TrustedView",
                  names: ["OnboardingTrustedUsersImage", "OnboardingFaceImage1", "OnboardingFaceImage2"] }
            ]
        }
        function test_namedPictures(data) {
            const component = Qt.createComponent("qrc:/qt/qml/Brivo/Onboarding/" + data.page + ".qml")
            compare(component.status, Component.Ready, component.errorString())
            const props = { width: 342, height: 2400 }
            // The plan's state outlives its page.
            const state = stateComponent.createObject(top)
            if (data.page === "ThePlanView") {
                props.viewModel = state
                props.tips = data.names.map((name, i) => [name, "Tip " + i])
            }
            const page = component.createObject(top, props)
            verify(page)
            waitForRendering(page)
            for (const name of data.names) {
                const picture = find(page, i => i.status !== undefined && i.source !== undefined
                                                && String(i.source).endsWith("/" + name + ".svg"))
                verify(picture, "no picture " + name)
                compare(picture.status, Image.Ready, name)
                verify(picture.paintedWidth > 0 && picture.paintedHeight > 0, name + " drawn empty")
            }
            page.destroy()
            state.destroy()
        }

        function test_promoCodeCaret_data() {
            return [
                { tag: "typed at the end", typed: "abcd", left: 0, insert: "", expected: "ABCD" },
                { tag: "typed in the middle", typed: "abcd", left: 2, insert: "xy", expected: "ABXYCD" },
                { tag: "typed at the start", typed: "cd", left: 2, insert: "ab", expected: "ABCD" }
            ]
        }
        function test_promoCodeCaret(data) {
            const page = createTemporaryObject(promoComponent, top)
            verify(page)
            const vm = page.vm
            waitForRendering(page)
            const field = named(page, "Referral Code")
            verify(field)
            mouseClick(field)
            verify(field.activeFocus)
            type(data.typed)
            for (let i = 0; i < data.left; ++i)
                keyClick(Qt.Key_Left)
            type(data.insert)
            compare(vm.promoCode, data.expected)
            compare(field.text, data.expected)
        }
    }
}
