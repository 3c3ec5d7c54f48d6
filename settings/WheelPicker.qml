import QtQuick
import QtQuick.Controls
import Brivo.Ui

// A wheel over whole numbers with a unit after each ("170 cm"). It shows `value` and
// reports the user's turns through `picked`; a value outside the wheel's numbers stays as
// it is until the user turns the wheel. Up and Down turn it from the keyboard.
Tumbler {
    id: wheel

    required property var values
    required property int value
    property string suffix: ""
    property string label: ""
    // Texts shown instead of the numbers (month names), one per value.
    property var texts: null
    signal picked(int value)

    property bool syncing: false
    property bool ready: false

    implicitWidth: 120
    implicitHeight: 200
    visibleItemCount: 5
    wrap: false
    clip: true
    model: values
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: wheel.label
    Accessible.description: delegateText(wheel.currentIndex)

    function delegateText(i) {
        if (i < 0 || i >= values.length)
            return ""
        return texts ? texts[i] : values[i] + wheel.suffix
    }

    function sync() {
        var i = values.indexOf(value)
        if (i < 0) {
            // Out of range: show the nearest end, keep the value.
            i = values.length > 0 && value > values[values.length - 1] ? values.length - 1 : 0
        }
        if (currentIndex !== i) {
            syncing = true
            currentIndex = i
            syncing = false
        }
    }

    onValueChanged: sync()
    onValuesChanged: sync()
    onCurrentIndexChanged: {
        if (ready && !syncing && currentIndex >= 0 && currentIndex < values.length && values[currentIndex] !== value)
            picked(values[currentIndex])
    }
    Component.onCompleted: {
        sync()
        ready = true
    }

    delegate: Text {
        required property int index
        text: wheel.delegateText(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Fonts.family
        font.pixelSize: Fonts.body
        color: "black"
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
    }

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: wheel.availableHeight / wheel.visibleItemCount
            radius: 8
            color: "#EFEFF0"
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: Colors.accentColor
            visible: wheel.visualFocus
        }
    }
}
