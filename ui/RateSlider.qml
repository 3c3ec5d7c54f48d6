import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// The weekly-rate slider of the rate questions (onboarding and the goal regeneration):
// steps of 0.1 over the unit's range, by mouse, wheel and keys (a screen reader's Increase
// and Decrease are Right and Left), Home and End to its ends, or a rate set straight
// through the accessibility interface (a reader, a switch device, voice control). Each of
// them enters the slider through pick(), which hands each new value, to one decimal, to
// picked(); the page stores it and gives the haptic. A rate beyond the ends or between two
// steps is refused. The slider shows `rate` alone: after a value the page refused it goes
// back to the rate kept.
T.Slider {
    id: slider

    property real rate: 0
    // The rate's unit ("kg", "lbs"): a screen reader says the rate with it.
    property string unit: ""
    signal picked(real value)

    // What a screen reader reads: the rate between the ends of the slider.
    readonly property real minimumValue: from
    readonly property real maximumValue: to

    implicitWidth: 200
    implicitHeight: 40
    stepSize: 0.1
    snapMode: T.Slider.SnapAlways
    value: rate
    focusPolicy: Qt.StrongFocus
    // A notch of the mouse wheel is a step, as Right and Left are.
    wheelEnabled: true
    Accessible.name: qsTr("Weekly rate")
    Accessible.description: unit === "" ? rate.toFixed(1) : qsTr("%1 %2 per week").arg(rate.toFixed(1)).arg(unit)

    // The one way a value enters the slider.
    function pick(v) {
        v = Number(v)
        const rounded = Math.round(v * 10) / 10
        const low = Math.min(from, to), high = Math.max(from, to)
        if (Math.abs(rounded - v) < 1e-6 && rounded > low - 1e-6 && rounded < high + 1e-6
                && Math.abs(rounded - slider.rate) > 0.001)
            slider.picked(rounded)
        // A drag or a key has moved the handle already: it rests on what the page kept.
        if (Math.abs(value - rate) > 1e-9)
            value = Qt.binding(function() { return slider.rate })
    }
    onMoved: pick(value)
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Home && event.key !== Qt.Key_End)
            return
        event.accepted = true
        pick(event.key === Qt.Key_Home ? slider.from : slider.to)
    }

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: Colors.borderColor
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Colors.primaryColor
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 26
        height: 26
        radius: 13
        color: "white"
        border.width: 1
        border.color: Colors.borderColor
    }
    FocusRing { shown: slider.activeFocus; radius: 12 }
}
