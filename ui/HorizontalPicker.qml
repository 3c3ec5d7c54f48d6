import QtQuick
import Brivo.Platform
import Brivo.Ui

// The goal-weight ruler: ticks dragged sideways, one per unit and 10 points apart, written
// once for onboarding and settings. The offset from the current weight (`base`, labelled
// `existing` at the tick of 0) under the centre line is `offset`. A drag to the left raises
// it, one to the right lowers it; a mouse-wheel notch, Left/Right or Down/Up (a screen
// reader's Decrease and Increase) move it by one unit, Page Up and Page Down by ten, Home
// and End go to the lowest and highest goal; a reader, a switch device or voice control may
// also set the goal itself through the accessibility interface. Each of them enters the
// ruler through pick(), which reports every unit crossed through `picked` with one light
// haptic, never beyond `lowest` and `highest` (or the current weight and the goal on show,
// where those lie outside them): the ruler reaches every goal between them from any current
// weight, and its ticks end there. A goal set straight beyond them, or between two ticks, is
// refused. A click gives it the keyboard, and a screen reader hears the goal with whether it
// means losing or gaining weight. The ruler shows only what its page holds: a page that
// clamps the offset stops the ruler at the clamp, and turning back moves it again at once.
Item {
    id: ruler

    required property string existing
    required property int base
    required property int offset
    // The goal's unit ("kg", "lbs") and the goals the page takes: by default those of the
    // weight wheels' rows in that unit.
    property string unit: ""
    readonly property bool metric: unit === "kg"
    property int lowest: unit === "" ? 1 : metric ? 20 : 50
    property int highest: unit === "" ? 2147483647 : metric ? 360 : 700
    signal picked(int offset)

    readonly property real step: 10
    // The ruler's shift in points; at rest for offset v it is -10·v. A drag leaves it where
    // the pointer let go, between ticks.
    property real offsetX: -offset * step

    // What a screen reader reads (its value interface reads these names): the goal itself,
    // with its unit, between the lowest and highest goal the ruler reaches. The current
    // weight is always among them, and so is the goal on show: a weight outside the unit's
    // goals (340 kg shown in pounds after a switch of units) keeps its own goal, and a move
    // starts from the goal shown, never from the nearest end of the unit's goals.
    readonly property int value: base + offset
    readonly property int minimumValue: Math.min(lowest, base, value)
    readonly property int maximumValue: Math.max(highest, base, value)
    readonly property int stepSize: 1
    // Whether the goal means gaining, keeping or losing weight, as the page's headline says.
    readonly property string direction: offset > 0 ? qsTr("Gain weight")
                                                   : offset < 0 ? qsTr("Lose weight") : qsTr("Maintain weight")

    implicitHeight: 150
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Goal weight")
    Accessible.description: direction + ", " + (unit === "" ? String(value) : value + " " + unit)

    // The whole number under the centre for a shift: halves go away from zero.
    function valueAt(x) {
        const v = x / -step
        return (v < 0 ? -1 : 1) * Math.round(Math.abs(v)) + 0
    }
    // The one way a goal enters the ruler: a whole goal between the ends is reported, as
    // its offset, when it is not the goal on show; any other is refused.
    function pick(goal) {
        goal = Number(goal)
        if (goal !== Math.round(goal) || goal < minimumValue || goal > maximumValue || goal === value)
            return
        Haptics.impact(Haptics.Light)
        picked(goal - base)
    }
    // The goal `v` from the current weight, or the nearest end. A move never goes against
    // its own way: the ends always hold the goal on show.
    function report(v) {
        pick(Math.max(minimumValue, Math.min(maximumValue, base + v)))
    }
    // Moves by whole units and rests on whatever the page holds.
    function move(units) {
        report(offset + units)
        offsetX = -offset * step
    }
    function moveTo(goal) {
        move(goal - base - offset)
    }
    // A change from outside (or a refusal) puts the ruler back on the offset's tick, unless
    // the shift already reads that offset.
    onOffsetChanged: if (!drag.active && valueAt(offsetX) !== offset) offsetX = -offset * step

    Keys.onLeftPressed: move(-1)
    Keys.onDownPressed: move(-1)
    Keys.onRightPressed: move(1)
    Keys.onUpPressed: move(1)
    Keys.onPressed: event => {
        if (event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier))
            return
        if (event.key === Qt.Key_PageUp)
            move(10)
        else if (event.key === Qt.Key_PageDown)
            move(-10)
        else if (event.key === Qt.Key_Home)
            moveTo(minimumValue)
        else if (event.key === Qt.Key_End)
            moveTo(maximumValue)
        else
            return
        event.accepted = true
    }

    // What the ruler draws, cut 3 points inside its edges: the focus ring lies in that
    // margin, so no tick, band or line is drawn over it and no view around the ruler cuts
    // it off.
    Item {
        id: face
        anchors.fill: parent
        anchors.margins: 3
        clip: true

        // Where the tick of offset 0 lies, and the first and last tick of the goals the
        // ruler reaches: the ticks run between those two, however far from the current
        // weight.
        readonly property real zeroX: width / 2 + ruler.offsetX
        readonly property real lowX: Math.max(0, zeroX + (ruler.minimumValue - ruler.base) * ruler.step)
        readonly property real highX: Math.min(width, zeroX + (ruler.maximumValue - ruler.base) * ruler.step + 1)

        Item {
            id: tickSpan
            x: face.lowX
            width: Math.max(0, face.highX - face.lowX)
            height: 50
            clip: true

            // The tick strip: ten ticks a period of 100 points, a long one first, drawn once
            // for the ruler's width and only shifted by the value's remainder of a period.
            Canvas {
                id: strip
                readonly property real period: 10 * ruler.step
                width: face.width + 2 * period
                height: 50
                x: ((face.zeroX % period) + period) % period - period - tickSpan.x
                onWidthChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.fillStyle = "white"
                    ctx.fillRect(0, 0, width, height)
                    ctx.fillStyle = Colors.darkGrayColor
                    const count = Math.ceil(width / ruler.step)
                    for (let i = 0; i < count; ++i) {
                        const tall = i % 10 === 0
                        ctx.fillRect(i * ruler.step, tall ? 0 : 15, 1, tall ? 50 : 35)
                    }
                }
            }
        }

        Rectangle {
            x: face.width / 2 - 0.75
            width: 1.5
            height: 50
            color: Colors.primaryColor
        }
        Text {
            x: face.width / 2 + ruler.offsetX - width / 2
            y: 65
            text: ruler.existing
            font.family: Fonts.family
            font.pixelSize: Fonts.body
        }
        // The band between the centre line and the current weight.
        Rectangle {
            readonly property real span: Math.abs(ruler.offsetX)
            height: 50
            color: Colors.darkGrayColor
            opacity: 0.3
            width: span < face.width ? span : face.width / 2
            x: span < face.width ? face.width / 2 + Math.min(0, ruler.offsetX) : (ruler.offsetX >= 0 ? face.width / 2 : 0)
        }
    }

    DragHandler {
        id: drag
        target: null
        // A drag that an item above took first (the back swipe at the window's edge) stays
        // with that item.
        grabPermissions: PointerHandler.CanTakeOverFromHandlersOfDifferentType | PointerHandler.ApprovesTakeOverByAnything
        yAxis.enabled: false
        dragThreshold: 0
        property real startX: 0
        // A press beside the ruler that is dragged onto it reaches this handler too, with
        // the whole way from the press counted as its translation: such a drag does not
        // move the ruler. A drag that started here had its press seen by the tap handler.
        property point pressedAt: Qt.point(NaN, NaN)
        property bool fromOutside: false
        onActiveChanged: {
            if (active) {
                fromOutside = pressedAt.x !== centroid.scenePressPosition.x
                        || pressedAt.y !== centroid.scenePressPosition.y
                if (fromOutside)
                    return
                ruler.forceActiveFocus(Qt.MouseFocusReason)
                startX = ruler.offsetX
            } else {
                fromOutside = false
                pressedAt = Qt.point(NaN, NaN)
            }
        }
        onTranslationChanged: {
            if (!active || fromOutside)
                return
            const x = startX + translation.x
            const v = ruler.valueAt(x)
            ruler.report(v)
            if (ruler.offset === v) {
                ruler.offsetX = x
            } else {
                // Refused or clamped: hold the ruler on the page's offset and carry on the
                // drag from here, so no overshoot has to be undone first.
                ruler.offsetX = -ruler.offset * ruler.step
                startX = ruler.offsetX - translation.x
            }
        }
    }
    // A press on the ruler gives it the keyboard, as a drag does: the keys and a screen
    // reader then carry on from what the pointer set.
    TapHandler {
        onPressedChanged: {
            if (!pressed)
                return
            drag.pressedAt = point.scenePressPosition
            ruler.forceActiveFocus(Qt.MouseFocusReason)
        }
    }
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        property real rest: 0
        onWheel: event => {
            rest += event.angleDelta.y !== 0 ? event.angleDelta.y : -event.angleDelta.x
            const units = rest > 0 ? Math.floor(rest / 120) : Math.ceil(rest / 120)
            if (units === 0)
                return
            rest -= units * 120
            ruler.move(units)
        }
    }

    FocusRing { shown: ruler.activeFocus; anchors.margins: 0 }
}
