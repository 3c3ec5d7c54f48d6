import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// The unit switch and the height and weight wheels. The choice stays on the page until
// "Save changes" hands it to the page that opened this one and closes it.
Rectangle {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title

    required property var link
    required property var services
    required property var environment
    required property var pathModel
    required property var dismissAction

    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    HeightWeightDetailsViewModel {
        id: vm
        services: page.services
        environment: page.environment
        link: page.link
    }
    readonly property bool showHeight: page.link && page.link.showHeight !== undefined ? page.link.showHeight : true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            id: topBar
            Layout.fillWidth: true
            title: page.showHeight ? qsTr("Set Height & Weight") : qsTr("Set Weight")
            dismissAction: page.dismissAction
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 0
            Text {
                text: qsTr("Imperial")
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.title2
                font.bold: true
                color: vm.isMetric ? Colors.sliderGrayColor : Colors.primaryColor
            }
            ToggleSwitch {
                objectName: "unitSwitch"
                text: qsTr("Metric units")
                isOn: vm.isMetric
                onSwitched: on => vm.isMetric = on
            }
            Item { Layout.preferredWidth: 10 }
            Text {
                text: qsTr("Metric")
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.title2
                font.bold: true
                color: vm.isMetric ? Colors.primaryColor : Colors.sliderGrayColor
            }
        }

        Item { Layout.preferredHeight: 30 }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 24

            ColumnLayout {
                visible: page.showHeight
                spacing: 8
                WheelTitle { text: qsTr("Height") }
                WheelPicker {
                    Layout.preferredWidth: 120
                    objectName: "cmWheel"
                    visible: vm.isMetric
                    Layout.alignment: Qt.AlignHCenter
                    label: qsTr("Height in centimetres")
                    values: vm.range("cm")
                    value: vm.cm
                    suffix: " cm"
                    onPicked: v => vm.cm = v
                }
                RowLayout {
                    visible: !vm.isMetric
                    spacing: 0
                    WheelPicker {
                        objectName: "feetWheel"
                        Layout.preferredWidth: 80
                        label: qsTr("Height, feet")
                        values: vm.range("ft")
                        value: vm.feet
                        suffix: " ft"
                        onPicked: v => vm.feet = v
                    }
                    WheelPicker {
                        objectName: "inchWheel"
                        Layout.preferredWidth: 80
                        label: qsTr("Height, inches")
                        values: vm.range("in")
                        value: vm.inch
                        suffix: " in"
                        onPicked: v => vm.inch = v
                    }
                }
            }

            ColumnLayout {
                spacing: 8
                WheelTitle { text: qsTr("Weight") }
                WheelPicker {
                    Layout.preferredWidth: 120
                    objectName: "kgWheel"
                    visible: vm.isMetric
                    label: qsTr("Weight in kilograms")
                    values: vm.range("kg")
                    value: vm.kg
                    suffix: " kg"
                    onPicked: v => vm.kg = v
                }
                WheelPicker {
                    Layout.preferredWidth: 120
                    objectName: "lbWheel"
                    visible: !vm.isMetric
                    label: qsTr("Weight in pounds")
                    values: vm.range("lb")
                    value: vm.lb
                    suffix: " lb"
                    onPicked: v => vm.lb = v
                }
            }
        }

        Item { Layout.fillHeight: true }

        SaveChangesBar {
            Layout.fillWidth: true
            onActivated: {
                // What became of the save, said as the page goes, wherever the keyboard
                // lands: saved once the opener kept it, and why not otherwise.
                const said = vm.saveChanges()
                if (page.pathModel && said)
                    page.pathModel.say(said)
                page.dismissAction()
            }
        }
    }
}
