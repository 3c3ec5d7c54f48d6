import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Onboarding

// Height and weight with a switch between imperial and metric. The page keeps one pick
// per wheel for both units; each time it is shown it loads them from the answers, and
// every change of a shown wheel or of the unit writes both answers from the picks.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Height & weight")
    Accessible.description: qsTr("This will be used to calibrate your custom plan.")

    function range(from, to) {
        const list = []
        for (let v = from; v <= to; ++v)
            list.push(v)
        return list
    }

    required property OnboardingViewModel viewModel

    property bool metric: false
    property int feet: 0
    property int inch: 0
    property int cm: 0
    property int kg: 0
    property int lb: 0

    function load() {
        const picks = viewModel.heightWeightPicks()
        metric = picks.metric; feet = picks.feet; inch = picks.inch
        cm = picks.cm; kg = picks.kg; lb = picks.lb
        write()
    }
    function write() { viewModel.applyHeightWeight(metric, feet, inch, cm, kg, lb) }
    Component.onCompleted: load()

    Column {
        id: head
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            text: qsTr("Height & weight")
            Accessible.role: Accessible.Heading; Accessible.name: text
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: qsTr("This will be used to calibrate your custom plan.")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
    }

    Column {
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        topPadding: Math.max(0, (height - implicitHeight) / 2)
        spacing: 25

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Imperial")
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.title2; font.bold: true
                color: page.metric ? Colors.sliderGrayColor : Colors.primaryColor
            }
            ToggleSwitch {
                id: unitSwitch
                anchors.verticalCenter: parent.verticalCenter
                width: 51
                text: qsTr("Metric units")
                isOn: page.metric
                onSwitched: on => { page.metric = on; page.write() }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Metric")
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.title2; font.bold: true
                color: page.metric ? Colors.primaryColor : Colors.sliderGrayColor
            }
        }

        Row {
            width: parent.width
            height: Math.min(200, Math.max(120, page.height - 200))
            Column {
                width: parent.width / 2
                height: parent.height
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Height")
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true
                }
                Row {
                    width: parent.width
                    height: parent.height - 24
                    WheelPicker {
                        visible: !page.metric
                        width: parent.width / 2; height: parent.height
                        label: qsTr("Feet")
                        values: page.range(1, 8); suffix: " ft"; value: page.feet
                        onPicked: (v) => { page.feet = v; page.write() }
                    }
                    WheelPicker {
                        visible: !page.metric
                        width: parent.width / 2; height: parent.height
                        label: qsTr("Inches")
                        values: page.range(0, 11); suffix: " in"; value: page.inch
                        onPicked: (v) => { page.inch = v; page.write() }
                    }
                    WheelPicker {
                        visible: page.metric
                        width: parent.width; height: parent.height
                        label: qsTr("Centimetres")
                        values: page.range(60, 243); suffix: " cm"; value: page.cm
                        onPicked: (v) => { page.cm = v; page.write() }
                    }
                }
            }
            Column {
                width: parent.width / 2
                height: parent.height
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Weight")
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true
                }
                Item {
                    width: parent.width
                    height: parent.height - 24
                    WheelPicker {
                        visible: page.metric
                        anchors.fill: parent
                        label: qsTr("Kilograms")
                        values: page.range(20, 360); suffix: " kg"; value: page.kg
                        onPicked: (v) => { page.kg = v; page.write() }
                    }
                    WheelPicker {
                        visible: !page.metric
                        anchors.fill: parent
                        label: qsTr("Pounds")
                        values: page.range(50, 700); suffix: " lb"; value: page.lb
                        onPicked: (v) => { page.lb = v; page.write() }
                    }
                }
            }
        }
    }
}
