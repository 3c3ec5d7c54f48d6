import QtQuick
import Brivo.Platform
import Brivo.Ui

// A wheel over whole numbers, written once for every page that picks a number or a
// month. It shows `value` and turns only when the user turns it: a drag (mouse or touch),
// a mouse-wheel notch, a click on a row above or below the centre, or the keys, which work
// as on any spin box whichever way the rows run: Up and Page Up raise the value, Down and
// Page Down lower it, Home and End go to its lowest and highest (a screen reader's
// Increase and Decrease are Up and Down), or a value set straight through the
// accessibility interface (a reader, a switch device, voice control). Each of them enters
// the wheel through pick(), which reports a row through `picked` at once and anything else
// not at all: the wheel never shows a pick its page has not been told about, and it shows
// `value` alone, so a value the page refuses leaves it where it was. A `value` with no row
// (a converted pick beyond the rows) rests the wheel at the nearest end with no row marked
// as chosen, and nothing is reported until the user turns it.
Item {
    id: wheel

    // The row values, in order, and optionally one text per row (month names).
    required property var values
    required property int value
    property var texts: null
    property string suffix: ""
    // The accessible name ("Month", "Height in centimetres").
    property string label: ""
    property int visibleItemCount: 5
    signal picked(int value)

    readonly property int count: values ? values.length : 0
    readonly property int valueIndex: values ? values.indexOf(value) : -1
    readonly property bool hasRow: valueIndex >= 0
    // What a screen reader reads of the wheel besides its value: its ends and its step.
    readonly property int minimumValue: count > 0 ? Math.min(values[0], values[count - 1]) : 0
    readonly property int maximumValue: count > 0 ? Math.max(values[0], values[count - 1]) : 0
    readonly property int stepSize: count > 1 ? Math.abs(values[1] - values[0]) : 0
    readonly property real rowHeight: Math.max(1, height / visibleItemCount)
    // The row under the centre, fractional while a drag is under way.
    property real position: restIndex()
    readonly property bool dragging: drag.active && !drag.fromOutside

    // A wheel reports no width of its own: wheels side by side share their row.
    implicitWidth: 0
    implicitHeight: 200
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: label
    Accessible.description: hasRow ? rowText(valueIndex) : ""

    function rowText(i) {
        if (i < 0 || i >= count)
            return ""
        return texts ? texts[i] : values[i] + suffix
    }
    function restIndex() {
        if (valueIndex >= 0)
            return valueIndex
        if (count === 0)
            return 0
        return value > values[count - 1] ? count - 1 : 0
    }
    // The one way a value enters the wheel: one of its rows is reported when it is not the
    // value already; a value with no row (beyond the ends, between two rows) is refused.
    function pick(v) {
        const i = count > 0 ? values.indexOf(Number(v)) : -1
        if (i < 0 || i === valueIndex)
            return
        Haptics.impact(Haptics.Light)
        picked(values[i])
    }
    // Row `i`, or the nearest end.
    function pickIndex(i) {
        if (count > 0)
            pick(values[Math.max(0, Math.min(count - 1, i))])
    }
    function step(rows) {
        pickIndex((hasRow ? valueIndex : restIndex()) + rows)
    }
    // The rows that run towards higher values: down the wheel (1) or up it (-1).
    readonly property int rising: count > 1 && values[count - 1] < values[0] ? -1 : 1
    function raise(steps) {
        step(steps * rising)
    }
    // After any report or change from outside the wheel rests on the value's row.
    function settle() {
        if (!drag.active)
            position = restIndex()
    }
    onValueIndexChanged: settle()
    onCountChanged: settle()
    onValueChanged: settle()

    Keys.onUpPressed: raise(1)
    Keys.onDownPressed: raise(-1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp)
            raise(visibleItemCount - 1)
        else if (event.key === Qt.Key_PageDown)
            raise(-(visibleItemCount - 1))
        else if (event.key === Qt.Key_Home)
            pickIndex(rising > 0 ? 0 : count - 1)
        else if (event.key === Qt.Key_End)
            pickIndex(rising > 0 ? count - 1 : 0)
        else
            return
        event.accepted = true
    }

    // The band that marks the chosen row.
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: wheel.rowHeight
        radius: 8
        color: "#EFEFF0"
        visible: wheel.hasRow
    }

    Item {
        anchors.fill: parent
        clip: true
        // Only the rows in sight exist: one more than fit above and below the centre.
        Repeater {
            model: wheel.visibleItemCount + 2
            Text {
                required property int index
                readonly property int row: Math.floor(wheel.position) - Math.floor(wheel.visibleItemCount / 2) + index
                readonly property real distance: Math.abs(row - wheel.position)
                visible: row >= 0 && row < wheel.count
                x: 0
                y: wheel.height / 2 + (row - wheel.position - 0.5) * wheel.rowHeight
                width: wheel.width
                height: wheel.rowHeight
                text: wheel.rowText(row)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: "black"
                opacity: wheel.hasRow || wheel.dragging
                         ? Math.max(0.15, 1.0 - distance / (wheel.visibleItemCount / 2) * 0.8) : 0.35
                Accessible.ignored: true
            }
        }
    }

    DragHandler {
        id: drag
        target: null
        // A drag that an item above took first (the back swipe at the window's edge) stays
        // with that item.
        grabPermissions: PointerHandler.CanTakeOverFromHandlersOfDifferentType | PointerHandler.ApprovesTakeOverByAnything
        xAxis.enabled: false
        property real startPosition: 0
        // A press beside the wheel that is dragged onto it reaches this handler too, with
        // the whole way from the press counted as its translation: such a drag does not
        // turn the wheel. A drag that started here had its press seen by the tap handler.
        property point pressedAt: Qt.point(NaN, NaN)
        property bool fromOutside: false
        onActiveChanged: {
            if (active) {
                fromOutside = pressedAt.x !== centroid.scenePressPosition.x
                        || pressedAt.y !== centroid.scenePressPosition.y
                if (fromOutside)
                    return
                wheel.forceActiveFocus(Qt.MouseFocusReason)
                startPosition = wheel.position
            } else {
                fromOutside = false
                pressedAt = Qt.point(NaN, NaN)
                wheel.settle()
            }
        }
        onTranslationChanged: {
            if (!active || fromOutside)
                return
            const p = Math.max(0, Math.min(wheel.count - 1, startPosition - translation.y / wheel.rowHeight))
            wheel.position = p
            const i = Math.round(p)
            if (i === wheel.valueIndex)
                return
            wheel.pickIndex(i)
            // A page that refuses the row (or takes another) keeps the wheel on its value;
            // the drag goes on from there, so turning back answers at once.
            if (wheel.valueIndex !== i && wheel.hasRow) {
                wheel.position = wheel.valueIndex
                startPosition = wheel.valueIndex + translation.y / wheel.rowHeight
            }
        }
    }
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        property real rest: 0
        onWheel: event => {
            rest += event.angleDelta.y
            const rows = rest > 0 ? Math.floor(rest / 120) : Math.ceil(rest / 120)
            if (rows === 0)
                return
            rest -= rows * 120
            wheel.step(-rows)
        }
    }
    TapHandler {
        onPressedChanged: if (pressed) drag.pressedAt = point.scenePressPosition
        onTapped: (point) => {
            wheel.forceActiveFocus(Qt.MouseFocusReason)
            const rowsAway = Math.round((point.position.y - wheel.height / 2) / wheel.rowHeight)
            if (rowsAway !== 0)
                wheel.step(rowsAway)
        }
    }

    // Inside the wheel: a wheel beside it draws its bar right up to this one's edge.
    FocusRing { shown: wheel.activeFocus; anchors.margins: 1 }
}
