import QtQuick
import Brivo.Ui
import Brivo.Platform

// A ruler over a whole number without limits: 10 points of drag per unit, a drag to the
// left raises the value, a drag to the right lowers it, and each change taps lightly. The
// stretch between the centre marker and the value 0 is shaded; `existing` is written at
// 0. Left and Right (or Down and Up) move it by one from the keyboard.
Item {
    id: ruler

    required property string existing
    required property int value
    signal moved(int value)

    readonly property real step: 10
    property int dragBase: 0

    implicitWidth: 390
    implicitHeight: 150
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Goal weight ruler")
    Accessible.description: ruler.existing

    function setValue(v) {
        if (v === ruler.value)
            return
        Haptics.impact(Haptics.Light)
        ruler.moved(v)
    }

    Keys.onLeftPressed: setValue(ruler.value - 1)
    Keys.onDownPressed: setValue(ruler.value - 1)
    Keys.onRightPressed: setValue(ruler.value + 1)
    Keys.onUpPressed: setValue(ruler.value + 1)

    readonly property real centre: width / 2
    readonly property real zeroX: centre - ruler.value * step

    Rectangle {
        color: Qt.rgba(Colors.darkGrayColor.r, Colors.darkGrayColor.g, Colors.darkGrayColor.b, 0.3)
        y: 20
        height: 70
        x: Math.max(Math.min(ruler.centre, ruler.zeroX), 0)
        width: Math.min(Math.abs(ruler.zeroX - ruler.centre), ruler.width / 2)
    }

    Repeater {
        model: Math.ceil(ruler.width / ruler.step) + 2
        Rectangle {
            required property int index
            readonly property int unit: ruler.value - Math.ceil(ruler.width / ruler.step / 2) + index
            x: ruler.centre + (unit - ruler.value) * ruler.step - width / 2
            y: 20 + (unit % 10 === 0 ? 0 : (unit % 5 === 0 ? 15 : 30))
            width: 1
            height: 70 - (y - 20)
            color: "#9A9A9A"
        }
    }

    Rectangle {
        x: ruler.centre - width / 2
        y: 30
        width: 1.5
        height: 50
        color: "black"
    }

    Text {
        x: Math.max(0, Math.min(ruler.width - width, ruler.zeroX - width / 2))
        y: 100
        text: ruler.existing
        font.family: Fonts.family
        font.pixelSize: Fonts.footnote
        color: Colors.darkerGrayText
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: Colors.accentColor
        radius: 8
        visible: ruler.activeFocus
    }

    // The drag; the ruler itself is the accessible slider.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        property real startX: 0
        onPressed: mouse => {
            startX = mouse.x
            ruler.dragBase = ruler.value
            ruler.forceActiveFocus()
        }
        onPositionChanged: mouse => {
            if (pressed)
                ruler.setValue(ruler.dragBase + Math.round(-(mouse.x - startX) / ruler.step))
        }
    }
}
