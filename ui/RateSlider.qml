import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// The weekly-rate slider of the rate questions (onboarding and the goal regeneration):
// steps of 0.1 over the unit's range, by mouse, wheel and keys (a screen reader's Increase
// and Decrease are Right and Left), and Home and End to its ends. It shows `rate` and
// hands each new value, to one decimal, to picked(); the page stores it and gives the
// haptic.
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

    function pick(v) {
        const rounded = Math.round(v * 10) / 10
        if (Math.abs(rounded - slider.rate) > 0.001)
            slider.picked(rounded)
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
