import QtQuick
import QtTest
import Brivo.Ui

// The shared input controls on their own, each held by a small page that may refuse or
// clamp what it is told: a control reports only what the user did and shows only what
// its page holds.
Item {
    id: top
    width: 390
    height: 600

    Component {
        id: wheelPage
        Item {
            id: holder
            property int value: 5
            // The page takes picks within [low, high] only; others keep the value.
            property int low: 0
            property int high: 100
            property var reports: []
            readonly property alias wheel: wheel
            width: 120
            height: 200
            WheelPicker {
                id: wheel
                anchors.fill: parent
                label: "Number"
                values: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
                value: holder.value
                onPicked: v => {
                    holder.reports.push(v)
                    if (v >= holder.low && v <= holder.high)
                        holder.value = v
                }
            }
        }
    }
    Component {
        id: rulerPage
        Item {
            id: holder
            property int value: 0
            property int low: -1000
            property int high: 1000
            property var reports: []
            readonly property alias ruler: ruler
            width: 300
            height: 150
            HorizontalPicker {
                id: ruler
                anchors.fill: parent
                existing: "120 lbs"
                base: 120
                unit: "lbs"
                offset: holder.value
                onPicked: v => {
                    holder.reports.push(v)
                    holder.value = Math.max(holder.low, Math.min(holder.high, v))
                }
            }
        }
    }
    Component {
        id: optionPage
        Column {
            id: holder
            property string answer: ""
            width: 342
            Repeater {
                model: ["Male", "Female", "Other"]
                OptionRow {
                    required property string modelData
                    width: holder.width
                    option: modelData
                    kind: "text"
                    selected: holder.answer === modelData
                    onChosen: holder.answer = modelData
                }
            }
        }
    }

    // Answers stacked with no gap between their bars, as on the onboarding pages.
    Component {
        id: stackedOptionPage
        Column {
            id: stacked
            width: 342
            Repeater {
                model: ["Lack of consistency", "Unhealthy eating habits", "Lack of support"]
                OptionRow {
                    required property string modelData
                    width: stacked.width
                    option: modelData
                    kind: "text-leading"
                    rowHeight: 70
                    gapAbove: 0
                    gapBelow: 0
                    selected: false
                }
            }
        }
    }

    Component {
        id: numberPage
        Item {
            id: numberHolder
            property string value: ""
            property string accepted: "none"
            readonly property alias box: box
            width: 300
            height: 120
            NumberBox {
                id: box
                width: parent.width
                text: numberHolder.value
                onEdited: t => numberHolder.value = t
                onAccepted: numberHolder.accepted = numberHolder.value
            }
        }
    }

    TestCase {
        name: "InputControls"
        when: windowShown && inputReady.windowActive

        // A pointer drag in small steps, as a hand makes it.
        function drag(item, x, y, dx, dy) {
            mousePress(item, x, y)
            const steps = Math.max(4, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 5))
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, x + dx * i / steps, y + dy * i / steps)
            mouseRelease(item, x + dx, y + dy)
        }

        function test_wheel_data() {
            return [
                { tag: "drag up two rows", drag: -80, expected: 7, reports: [6, 7] },
                { tag: "drag down one row", drag: 40, expected: 4, reports: [4] },
                { tag: "drag past the first row", drag: 400, expected: 0, reports: [4, 3, 2, 1, 0] },
                // A press beside the wheel dragged across it turns nothing (it used to count
                // the way from the press again each time the wheel took the point).
                { tag: "drag from above, across it", dragFrom: -30, drag: 300, expected: 5, reports: [] },
                { tag: "drag from below, across it", dragFrom: 230, drag: -300, expected: 5, reports: [] },
                { tag: "wheel down", notches: [-120, -120], expected: 7, reports: [6, 7] },
                { tag: "wheel up by half notches", notches: [60, 60, 60], expected: 4, reports: [4] },
                { tag: "wheel past the last row", start: 12, notches: [-120], expected: 12, reports: [] },
                { tag: "click a row below", clickRows: 2, expected: 7, reports: [7] },
                // Keys work as on a spin box: Up raises the value, Down lowers it.
                { tag: "keys", keys: [Qt.Key_Up, Qt.Key_Up, Qt.Key_Down, Qt.Key_End], expected: 12, reports: [6, 7, 6, 12] },
                { tag: "Page Down, then Home", keys: [Qt.Key_PageDown, Qt.Key_Home], expected: 0, reports: [1, 0] },
                { tag: "keys on rows that fall", values: [12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0],
                  keys: [Qt.Key_Up, Qt.Key_PageUp, Qt.Key_Down, Qt.Key_End], expected: 12, reports: [6, 10, 9, 12] },
                { tag: "refused pick keeps the wheel", high: 5, notches: [-120], expected: 5, reports: [6] },
                { tag: "refused while dragging, held at the last row taken", high: 6, drag: -120, expected: 6, seen: [6, 7] },
                { tag: "value without a row is not reported", start: 40, expected: 40, reports: [] },
                { tag: "value without a row, turned", start: 40, notches: [120], expected: 11, reports: [11] }
            ]
        }
        function test_wheel(data) {
            const page = createTemporaryObject(wheelPage, top, { value: data.start !== undefined ? data.start : 5 })
            if (data.high !== undefined)
                page.high = data.high
            const wheel = page.wheel
            if (data.values)
                wheel.values = data.values
            waitForRendering(wheel)
            if (data.drag)
                drag(wheel, 60, data.dragFrom !== undefined ? data.dragFrom : 100, 0, data.drag)
            for (const n of data.notches || [])
                mouseWheel(wheel, 60, 100, 0, n)
            if (data.clickRows)
                mouseClick(wheel, 60, 100 + data.clickRows * 40)
            if (data.keys) {
                wheel.forceActiveFocus()
                for (const k of data.keys)
                    keyClick(k)
            }
            tryVerify(() => !wheel.dragging)
            if (data.seen)
                compare(page.reports.filter((v, i, all) => all.indexOf(v) === i), data.seen)
            else
                compare(page.reports, data.reports)
            compare(page.value, data.expected)
            // The wheel rests on the page's value, or marks no row when it has none.
            compare(wheel.hasRow, data.expected <= 12)
            if (wheel.hasRow) {
                compare(wheel.position, wheel.values.indexOf(data.expected))
                compare(wheel.Accessible.description, String(data.expected))
            }
        }

        // A page that changes its value (a shorter month) moves the wheel without a report.
        function test_wheelFollowsPage() {
            const page = createTemporaryObject(wheelPage, top, { value: 3 })
            page.value = 9
            compare(page.wheel.position, 9)
            page.wheel.values = [0, 1, 2, 3]
            compare(page.wheel.hasRow, false)
            compare(page.reports, [])
        }

        function test_ruler_data() {
            return [
                { tag: "drag left 25, a report per unit crossed", moves: [-25], expected: 3, offsetX: -25, reports: [1, 2, 3] },
                { tag: "drag right 15", moves: [15], expected: -2, offsetX: 15 },
                { tag: "two drags go on from the release", moves: [-25, -10], expected: 4, offsetX: -35 },
                { tag: "at the clamp", low: -5, moves: [50], expected: -5, offsetX: 50 },
                { tag: "past the clamp", low: -5, moves: [130], expected: -5, offsetX: 50 },
                { tag: "back from past the clamp", low: -5, moves: [130, -20], expected: -3, offsetX: 30 },
                { tag: "wheel", notches: [120, 120, -120], expected: 1, offsetX: -10 },
                { tag: "wheel at the clamp", high: 1, notches: [120, 120, 120], expected: 1, offsetX: -10 },
                { tag: "keys", keys: [Qt.Key_Right, Qt.Key_Up, Qt.Key_Left, Qt.Key_Down, Qt.Key_Down], expected: -1,
                  offsetX: 10 },
                // The ruler reaches no goal below 50 lb, the weight wheel's lowest row.
                { tag: "keys past the lowest goal", start: -69, keys: [Qt.Key_Left, Qt.Key_Left, Qt.Key_Left],
                  expected: -70, offsetX: 700, reports: [-70] },
                // A press beside the ruler dragged onto it moves nothing.
                { tag: "drag from above, onto it", from: [150, -40], by: [-60, 90], expected: 0, offsetX: 0, reports: [] },
                { tag: "drag from the left, across it", from: [-40, 25], by: [200, 0], expected: 0, offsetX: 0, reports: [] },
                { tag: "drag from below, onto it", from: [150, 190], by: [60, -120], expected: 0, offsetX: 0, reports: [] }
            ]
        }
        function test_ruler(data) {
            // Room around the ruler for the presses beside it.
            const page = createTemporaryObject(rulerPage, top, { x: 60, y: 60, value: data.start || 0 })
            if (data.low !== undefined)
                page.low = data.low
            if (data.high !== undefined)
                page.high = data.high
            const ruler = page.ruler
            waitForRendering(ruler)
            for (const dx of data.moves || [])
                drag(ruler, 150, 25, dx, 0)
            if (data.from)
                drag(ruler, data.from[0], data.from[1], data.by[0], data.by[1])
            for (const n of data.notches || [])
                mouseWheel(ruler, 150, 25, 0, n)
            if (data.keys) {
                ruler.forceActiveFocus()
                for (const k of data.keys)
                    keyClick(k)
            }
            compare(page.value, data.expected)
            if (data.reports)
                compare(page.reports, data.reports)
            compare(ruler.offsetX, data.offsetX)
            compare(ruler.valueAt(ruler.offsetX), page.value)
            // A screen reader reads whether the goal means losing or gaining weight, then the
            // goal itself with its unit, within the ruler's goals.
            compare(ruler.value, 120 + page.value)
            compare(ruler.Accessible.description,
                    (page.value > 0 ? "Gain weight, " : page.value < 0 ? "Lose weight, " : "Maintain weight, ")
                    + (120 + page.value) + " lbs")
            compare(ruler.minimumValue, 50)
            compare(ruler.maximumValue, 700)
        }

        function test_optionRow_data() {
            return [
                { tag: "click", option: "Female", how: "click" },
                { tag: "space", option: "Other", how: "space" },
                { tag: "enter", option: "Male", how: "enter" }
            ]
        }
        function test_optionRow(data) {
            const page = createTemporaryObject(optionPage, top)
            waitForRendering(page)
            let row = null
            for (let i = 0; i < page.children.length; ++i) {
                if (page.children[i].option === data.option)
                    row = page.children[i]
            }
            verify(row)
            if (data.how === "click") {
                mouseClick(row)
            } else {
                row.forceActiveFocus(Qt.TabFocusReason)
                keyClick(data.how === "space" ? Qt.Key_Space : Qt.Key_Return)
            }
            compare(page.answer, data.option)
            verify(row.selected)
            for (let i = 0; i < page.children.length; ++i) {
                const r = page.children[i]
                if (r.option === undefined)
                    continue
                compare(r.selected, r === row)
            }
        }

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].shown !== undefined && item.children[i].border !== undefined)
                    return item.children[i]
            }
            return null
        }

        // The wheel and the ruler show the focus ring for the keyboard only: a click or a
        // drag that gives them the focus leaves none, a key brings it, the mouse hides it.
        function test_ringForTheKeyboardOnly_data() {
            return [
                { tag: "wheel, click", page: wheelPage, control: "wheel", mouse: "click" },
                { tag: "wheel, drag", page: wheelPage, control: "wheel", mouse: "drag" },
                { tag: "ruler, drag", page: rulerPage, control: "ruler", mouse: "drag" },
            ]
        }
        function test_ringForTheKeyboardOnly(data) {
            const page = createTemporaryObject(data.page, top)
            const control = page[data.control]
            waitForRendering(control)
            const ring = ringOf(control)
            verify(ring)
            const useMouse = () => {
                if (data.mouse === "click")
                    mouseClick(control, control.width / 2, control.height / 2 + 80)
                else
                    drag(control, control.width / 2, control.height / 2, data.control === "ruler" ? -40 : 0,
                         data.control === "ruler" ? 0 : -40)
            }
            useMouse()
            verify(control.activeFocus)
            verify(!ring.visible, "a ring after " + data.mouse)
            keyClick(data.control === "ruler" ? Qt.Key_Right : Qt.Key_Down)
            verify(ring.visible)
            useMouse()
            verify(control.activeFocus)
            verify(!ring.visible)
        }

        // The ring of a stacked answer is drawn whole: the next answer's bar does not hide
        // its lower edge.
        function test_stackedAnswerRingIsWhole() {
            const page = createTemporaryObject(stackedOptionPage, top)
            waitForRendering(page)
            const first = page.children[0]
            const ring = ringOf(first)
            keyClick(Qt.Key_Shift) // the keyboard is in use
            first.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            waitForRendering(page)
            const image = grabImage(page)
            // Down the middle of the boundary between the first and the second bar.
            let ringed = false
            for (let y = first.height - 3; y <= first.height + 4; ++y) {
                if (Qt.colorEqual(image.pixel(page.width / 2, y), ring.border.color))
                    ringed = true
            }
            verify(ringed, "no ring between the first and the second answer")
        }

        // The looks a page may pick: a label above the figure, or a placeholder inside an
        // empty box; an outlined box looks focused at rest too. Return reports the figure.
        function test_numberBoxLooks_data() {
            return [
                { tag: "labelled", label: "Weight", placeholder: "", outlined: false, name: "Weight" },
                { tag: "placeholder, outlined", label: "", placeholder: "Minutes", outlined: true, name: "Minutes" },
                { tag: "neither", label: "", placeholder: "", outlined: false, name: "Number" }
            ]
        }
        function test_numberBoxLooks(data) {
            const page = createTemporaryObject(numberPage, top)
            const box = page.box
            box.label = data.label
            box.placeholder = data.placeholder
            box.outlined = data.outlined
            waitForRendering(page)
            const label = findChild(box, "label")
            const placeholder = findChild(box, "placeholder")
            compare(label.visible, data.label !== "")
            compare(placeholder.visible, data.placeholder !== "")
            compare(box.field.Accessible.name, data.name)
            compare(box.border.width, data.outlined ? 1 : 0)
            compare(Qt.colorEqual(box.color, "transparent"), data.outlined)

            mouseClick(box)
            verify(box.field.activeFocus)
            compare(box.border.width, 1)
            verify(Qt.colorEqual(box.color, "transparent"))
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            verify(!placeholder.visible, "a typed figure hides the placeholder")
            compare(page.value, "12")
            compare(page.accepted, "none")
            keyClick(Qt.Key_Return)
            compare(page.accepted, "12")
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(placeholder.visible, data.placeholder !== "", "an emptied box shows the placeholder again")
        }
    }
}
