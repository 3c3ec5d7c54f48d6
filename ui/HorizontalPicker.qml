import QtQuick
import Brivo.Platform
import Brivo.Ui

// A ruler of ticks dragged sideways, one tick per unit and 10 points apart, written once
// for onboarding and settings. The value under the centre line is `value`; the tick of 0
// carries the label `existing`. A drag to the left raises the value, one to the right
// lowers it; a mouse-wheel notch, Left/Right or Down/Up move it by one unit. Every unit
// crossed is reported through `picked` with one light haptic. The ruler shows only what
// its page holds: a page that clamps the value stops the ruler at the clamp, and turning
// back moves it again at once.
Item {
    id: ruler

    required property string existing
    required property int value
    signal picked(int value)

    readonly property real step: 10
    // The ruler's shift in points; at rest for value v it is -10·v. A drag leaves it where
    // the pointer let go, between ticks.
    property real offsetX: -value * step

    implicitHeight: 150
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Goal weight ruler")
    Accessible.description: existing
    Accessible.onIncreaseAction: move(1)
    Accessible.onDecreaseAction: move(-1)

    // The whole number under the centre for a shift: halves go away from zero.
    function valueAt(x) {
        const v = x / -step
        return (v < 0 ? -1 : 1) * Math.round(Math.abs(v)) + 0
    }
    // Reports `v` when it differs from the value, then rests on whatever the page holds.
    function report(v) {
        if (v === value)
            return
        Haptics.impact(Haptics.Light)
        picked(v)
    }
    function move(units) {
        report(value + units)
        offsetX = -value * step
    }
    // A change from outside (or a refusal) puts the ruler back on the value's tick, unless
    // the shift already reads that value.
    onValueChanged: if (!drag.active && valueAt(offsetX) !== value) offsetX = -value * step

    Keys.onLeftPressed: move(-1)
    Keys.onDownPressed: move(-1)
    Keys.onRightPressed: move(1)
    Keys.onUpPressed: move(1)

    // The tick strip: 1000 ticks drawn once, value 0 at tick 240; it only shifts.
    Canvas {
        id: strip
        width: 10000
        height: 50
        x: ruler.offsetX + ruler.width * 0.5 - 2400
        onPaint: {
            const ctx = getContext("2d")
            ctx.fillStyle = "white"
            ctx.fillRect(0, 0, width, height)
            ctx.fillStyle = Colors.darkGrayColor
            for (let i = 0; i < 1000; ++i) {
                const tall = i % 10 === 0
                ctx.fillRect(i * 10, tall ? 0 : 15, 1, tall ? 50 : 35)
            }
        }
    }

    Rectangle {
        x: ruler.width / 2 - 0.75
        width: 1.5
        height: 50
        color: Colors.primaryColor
    }
    Text {
        x: ruler.width / 2 + ruler.offsetX - width / 2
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
        width: span < ruler.width ? span : ruler.width / 2
        x: span < ruler.width ? ruler.width / 2 + Math.min(0, ruler.offsetX) : (ruler.offsetX >= 0 ? ruler.width / 2 : 0)
    }

    DragHandler {
        id: drag
        target: null
        // A drag that an item above took first (the back swipe at the window's edge) stays
        // with that item.
        grabPermissions: PointerHandler.CanTakeOverFromHandlersOfDifferentType | PointerHandler.ApprovesTakeOverByAnything
        yAxis.enabled: false
        dragThreshold: 0
        property real base: 0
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
                base = ruler.offsetX
            } else {
                fromOutside = false
                pressedAt = Qt.point(NaN, NaN)
            }
        }
        onTranslationChanged: {
            if (!active || fromOutside)
                return
            const x = base + translation.x
            const v = ruler.valueAt(x)
            ruler.report(v)
            if (ruler.value === v) {
                ruler.offsetX = x
            } else {
                // Refused or clamped: hold the ruler on the page's value and carry on the
                // drag from here, so no overshoot has to be undone first.
                ruler.offsetX = -ruler.value * ruler.step
                base = ruler.offsetX - translation.x
            }
        }
    }
    TapHandler {
        onPressedChanged: if (pressed) drag.pressedAt = point.scenePressPosition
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

    FocusRing {
        shown: ruler.activeFocus
        anchors.margins: 1
    }
}
