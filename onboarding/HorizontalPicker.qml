import QtQuick
import Brivo.Platform
import Brivo.Ui
import Brivo.Onboarding

// A ruler of ticks dragged sideways, one tick per unit, 10 points apart; the value under
// the centre line is `value` (0 under the label `existing`). A light haptic marks every
// unit crossed. Left and Right arrows move it one unit when it has the focus.
Item {
    id: ruler

    required property string existing
    required property int value
    signal valuePicked(int value)

    property real offsetX: 0
    property real lastOffsetX: 0
    readonly property string shownLabel: existing

    implicitHeight: 150
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Goal weight ruler")
    Keys.onLeftPressed: setOffset(offsetX + 10)
    Keys.onRightPressed: setOffset(offsetX - 10)

    Component.onCompleted: { offsetX = value * -10; lastOffsetX = offsetX }

    function setOffset(x) {
        offsetX = x
        lastOffsetX = x
        const v = OnboardingFormat.rulerValue(x)
        if (v !== value) {
            Haptics.tap()
            valuePicked(v)
        }
    }

    // The tick strip: drawn as one canvas that scrolls with the shift.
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

    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        dragThreshold: 0
        property real startX: 0
        onActiveChanged: if (active) startX = ruler.lastOffsetX; else ruler.lastOffsetX = ruler.offsetX
        onTranslationChanged: {
            if (!active) return
            ruler.offsetX = startX + translation.x
            const v = OnboardingFormat.rulerValue(ruler.offsetX)
            if (v !== ruler.value) {
                Haptics.tap()
                ruler.valuePicked(v)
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
    Rectangle {
        readonly property real span: Math.abs(ruler.offsetX)
        height: 50
        color: Colors.darkGrayColor
        opacity: 0.3
        width: span < ruler.width ? span : ruler.width / 2
        x: span < ruler.width ? ruler.width / 2 + Math.min(0, ruler.offsetX)
                              : (ruler.offsetX >= 0 ? ruler.width / 2 : 0)
    }
    FocusRing { shown: ruler.activeFocus }
}
