import QtQuick
import QtQuick.Controls
import Brivo.Ui

// A wheel picker over whole numbers (or over labels) that shows `value`; turning it, or
// the arrow keys while it has the focus, reports the row's value through `picked`.
Tumbler {
    id: wheel

    // The row values, in order; `labels` (optional) gives each row's text.
    required property var values
    property var labels: null
    property string suffix: ""
    required property int value
    property string name: ""
    signal picked(int value)

    visibleItemCount: 5
    wrap: false
    implicitHeight: 200
    model: values.length
    focusPolicy: Qt.TabFocus
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: name
    clip: true

    readonly property int valueIndex: values.indexOf(value)
    // A value without a row (a converted pick beyond the rows) keeps the wheel where it is.
    onValueIndexChanged: show()
    onCountChanged: show()
    Component.onCompleted: {
        Qt.callLater(show)
    }
    // Jumps to the value's row; a long wheel would otherwise scroll there slowly.
    function show() {
        if (valueIndex < 0 || moving)
            return
        if (currentIndex !== valueIndex)
            currentIndex = valueIndex
        // Jump, rather than scroll slowly over a long wheel, once the view exists.
        if (count > valueIndex && contentItem && contentItem.children.length > 0)
            positionViewAtIndex(valueIndex, Tumbler.Center)
    }
    // Only a turn by the user picks: settling on `value` after a change from outside does not.
    property bool turning: false
    Connections {
        target: wheel.contentItem
        ignoreUnknownSignals: true
        function onDraggingChanged() { if (wheel.contentItem.dragging) wheel.turning = true }
    }
    onMovingChanged: {
        if (moving || !turning)
            return
        turning = false
        if (values[currentIndex] !== value)
            picked(values[currentIndex])
    }
    Keys.onUpPressed: if (currentIndex > 0) picked(values[currentIndex - 1])
    Keys.onDownPressed: if (currentIndex < values.length - 1) picked(values[currentIndex + 1])

    delegate: Text {
        required property int index
        text: (wheel.labels ? wheel.labels[index] : wheel.values[index]) + wheel.suffix
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Fonts.family
        font.pixelSize: Fonts.body
        color: Colors.primaryColor
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2) * 0.8
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: parent.height / wheel.visibleItemCount
        radius: 8
        color: Colors.primaryColor
        opacity: 0.06
    }
    FocusRing { shown: wheel.visualFocus }

    function range(from, to) {
        const list = []
        for (let v = from; v <= to; ++v) list.push(v)
        return list
    }
}
