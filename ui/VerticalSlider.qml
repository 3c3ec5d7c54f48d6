import QtQuick
import Brivo.Ui

// A tall slider whose value runs from 0 at the bottom to 1 at the top. The level is
// drawn in `color` (the caller's foreground); a drag must start on the thumb and move
// at least 10 points. Releasing above or below the track snaps to 1 or 0. Up and Down
// (and a screen reader's Increase and Decrease) and a wheel notch move it a step; a
// reader, a switch device or voice control may also set the value straight through the
// accessibility interface. Each of them enters the slider through pick(), which refuses a
// value beyond 0 and 1.
Item {
    id: root

    // The caller's value; the slider writes it while dragging (bind it back with
    // onSliderValueChanged for a two-way binding).
    required property real sliderValue
    property color color: Colors.primaryColor
    readonly property bool dragging: mapping.dragging

    implicitWidth: 10
    implicitHeight: 195
    // The caller names it; the thumb's drag area is only a gesture.
    Accessible.role: Accessible.Slider
    // What a screen reader reads and sets (its value interface reads these names), and
    // the step of the arrow keys: a twentieth.
    property alias value: root.sliderValue
    readonly property real minimumValue: 0
    readonly property real maximumValue: 1
    readonly property real stepSize: 0.05
    // The one way a value enters the slider: the caller hears it as `sliderValue`.
    function pick(v) {
        v = Number(v)
        if (!(v >= minimumValue && v <= maximumValue) || v === sliderValue)
            return
        snap.stop()
        sliderValue = v
    }
    Keys.onUpPressed: pick(stepped(1))
    Keys.onDownPressed: pick(stepped(-1))
    // The next step up or down on the steps' own grid (a dragged value goes to the
    // nearest step that way): ten steps down from the top read 0.5, not a sum's leftover.
    function stepped(direction) {
        const at = sliderValue / stepSize
        const steps = direction > 0 ? Math.floor(at + 1e-6) + 1 : Math.ceil(at - 1e-6) - 1
        return Math.max(minimumValue, Math.min(maximumValue, Math.round(steps * stepSize * 100) / 100))
    }

    // A notch of the mouse wheel is a step, as Up and Down are: up raises the value.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        property real rest: 0
        onWheel: event => {
            rest += event.angleDelta.y
            const steps = rest > 0 ? Math.floor(rest / 120) : Math.ceil(rest / 120)
            rest -= steps * 120
            for (let i = 0; i < Math.abs(steps); ++i)
                root.pick(root.stepped(steps))
        }
    }

    SliderMapping {
        id: mapping
        trackHeight: root.height
    }

    NumberAnimation {
        id: snap
        target: root
        property: "sliderValue"
        duration: 350
        easing.type: Easing.InOutQuad
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "white"
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: root.width
        height: Math.max(0, root.height * root.sliderValue)
        radius: 8
        color: root.color
    }

    Item {
        id: thumb
        width: 24
        height: 24
        x: root.width / 2 - width / 2
        y: mapping.thumbY(root.sliderValue) - height / 2

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Colors.sliderGrayColor
            border.width: 1
            border.color: "white"
        }

        Rectangle {
            anchors.centerIn: parent
            width: 14
            height: 14
            radius: 7
            color: "black"
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            Accessible.ignored: true
            function inSlider(mouse) {
                return thumb.mapToItem(root, mouse.x, mouse.y)
            }
            onPressed: mouse => {
                snap.stop()
                mapping.press(inSlider(mouse))
            }
            onPositionChanged: mouse => {
                root.pick(mapping.move(inSlider(mouse), root.sliderValue))
            }
            onReleased: mouse => {
                const end = mapping.release(inSlider(mouse), root.sliderValue)
                if (end === root.sliderValue)
                    return
                snap.to = end
                snap.start()
            }
            onCanceled: mapping.cancel()
        }
    }
}
