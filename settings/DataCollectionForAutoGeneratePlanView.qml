import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Platform
import Brivo.Settings

// The goal questionnaire, full screen: workouts, height and weight, goal type, goal
// weight and weekly rate, starting from the stored profile. The last step's button hands
// the answers back through `submitted` and closes; back on the first step closes without
// answers.
Rectangle {
    id: root
    objectName: "questionnaire"

    required property var services
    required property var environment

    signal submitted(var questionnaire)
    signal closed()

    color: "white"
    implicitWidth: 390
    implicitHeight: 844
    // A dialog to a screen reader, over the goals page: each step asks its question.
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Auto Generate Goals")

    AutoGeneratePlanViewModel {
        id: vm
        services: root.services
        environment: root.environment
        onFinished: root.submitted(vm)
    }
    readonly property AutoGeneratePlanViewModel viewModel: vm

    // The page below takes no clicks while the questionnaire is up, nor the keyboard: Tab
    // goes round the questionnaire's own controls, and Esc, Alt+Left and the mouse's back
    // button step back here (closing it from the first step) before the app's own
    // shortcut could close the goals page underneath.
    PointerBlocker {}
    FocusTrap {
        id: trap
        active: root.visible
        initialItem: step.item
        onEscapePressed: root.stepBack()
    }
    // One step back, or closed from the first. The step that has the keyboard goes before
    // the one before it comes: meanwhile the keyboard rests unheard, so a reader hears it
    // land once, on the step that comes, and never on the questionnaire itself between them.
    function stepBack() {
        restOutOfStep()
        if (vm.back())
            root.close()
    }
    // One step on, or the answers handed back from the last.
    function stepNext() {
        restOutOfStep()
        if (vm.next())
            root.close()
    }
    function restOutOfStep() {
        for (let up = root.Window.activeFocusItem; up; up = up.parent) {
            if (up === step.item) {
                trap.rest()
                return
            }
        }
    }
    // The keyboard goes back to "Auto Generate Goals" before the questionnaire goes (to
    // the page under its name while the goals are worked out).
    function close() {
        trap.giveBack()
        root.closed()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.preferredHeight: 10 }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8
            TapButton {
                objectName: "questionnaireBack"
                text: qsTr("Back")
                focusRadius: 20
                // A click moves the keyboard once, to the step that comes, as the key does.
                focusPolicy: Qt.TabFocus
                onClicked: root.stepBack()
                Rectangle {
                    width: 40
                    height: 40
                    radius: 20
                    color: Colors.borderColor
                    ArrowLeftIcon { anchors.centerIn: parent; color: Colors.primaryColor }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    height: 3
                    radius: 1.5
                    color: Colors.borderColor
                    Rectangle {
                        height: parent.height
                        radius: parent.radius
                        width: parent.width * vm.progress
                        color: Colors.primaryColor
                        Behavior on width { NumberAnimation { duration: 250 } }
                    }
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Progress")
                    // The figure a screen reader reads of it: how much of the questions is
                    // done, in percent.
                    readonly property int value: Math.round(Math.min(1, Math.max(0, vm.progress)) * 100)
                    readonly property int minimumValue: 0
                    readonly property int maximumValue: 100
                }
            }
        }

        Item { Layout.preferredHeight: 30 }

        Loader {
            id: step
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            // Each step has the keyboard as it comes on, under its question, so a reader
            // hears it after Next; Tab goes on into it. The first one has it from the trap,
            // once it knows what had the keyboard before.
            property bool first: true
            onLoaded: {
                if (!first)
                    item.forceActiveFocus(Qt.OtherFocusReason)
                first = false
            }
            sourceComponent: {
                switch (vm.currentPage) {
                case "workouts": return workoutsStep
                case "heightWeight": return bodyStep
                case "goalType": return goalTypeStep
                case "goalWeight": return goalWeightStep
                case "lossPerWeek": return rateStep
                }
                return null
            }
        }

        FixedButtonBar {
            Layout.fillWidth: true
            TapButton {
                id: next
                objectName: "questionnaireNext"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: vm.isLastPage ? qsTr("Auto Generate Goals") : qsTr("Next")
                focusRadius: 29
                focusPolicy: Qt.TabFocus
                onClicked: root.stepNext()
                Rectangle {
                    width: next.availableWidth
                    height: 58
                    radius: 29
                    color: Colors.primaryColor
                    Text {
                        anchors.centerIn: parent
                        text: next.text
                        font.family: Fonts.family
                        font.pixelSize: 17
                        font.bold: true
                        color: "white"
                    }
                }
            }
        }
    }

    Component {
        id: workoutsStep
        ColumnLayout {
            // Named for a screen reader by its question: the step has the keyboard as it comes on.
            Accessible.role: Accessible.Pane
            Accessible.name: workoutsQuestion.text
            spacing: 24
            QuestionTitle { id: workoutsQuestion; text: qsTr("How many workouts do you do per week?") }
            ChoiceList {
                question: workoutsQuestion.text
                Layout.fillWidth: true
                options: vm.workoutOptions
                selected: vm.workout
                onChosen: o => vm.workout = o
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: bodyStep
        ColumnLayout {
            // Named for a screen reader by its question: the step has the keyboard as it comes on.
            Accessible.role: Accessible.Pane
            Accessible.name: bodyQuestion.text
            spacing: 24
            QuestionTitle { id: bodyQuestion; text: qsTr("Height & weight") }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Text { text: qsTr("Imperial"); font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true
                       Accessible.role: Accessible.StaticText; Accessible.name: text
                       color: vm.bodyMetric ? Colors.sliderGrayColor : Colors.primaryColor }
                ToggleSwitch {
                    objectName: "bodyUnitSwitch"
                    text: qsTr("Metric units")
                    isOn: vm.bodyMetric
                    onSwitched: on => vm.bodyMetric = on
                }
                Text { text: qsTr("Metric"); font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true
                       Accessible.role: Accessible.StaticText; Accessible.name: text
                       color: vm.bodyMetric ? Colors.primaryColor : Colors.sliderGrayColor }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 24
                ColumnLayout {
                    WheelTitle { text: qsTr("Height") }
                    WheelPicker {
                        objectName: "bodyCmWheel"
                        Layout.preferredWidth: 120
                        visible: vm.bodyMetric
                        label: qsTr("Height in centimetres")
                        values: heightWheels.range(60, 243)
                        value: vm.heightCm
                        suffix: " cm"
                        onPicked: v => vm.heightCm = v
                    }
                    RowLayout {
                        id: heightWheels
                        visible: !vm.bodyMetric
                        spacing: 0
                        function range(from, to) {
                            var list = []
                            for (var v = from; v <= to; ++v)
                                list.push(v)
                            return list
                        }
                        WheelPicker {
                            Layout.preferredWidth: 80
                            label: qsTr("Height, feet")
                            values: heightWheels.range(1, 8)
                            value: vm.heightFt
                            suffix: " ft"
                            onPicked: v => vm.heightFt = v
                        }
                        WheelPicker {
                            Layout.preferredWidth: 80
                            label: qsTr("Height, inches")
                            values: heightWheels.range(0, 11)
                            value: vm.heightIn
                            suffix: " in"
                            onPicked: v => vm.heightIn = v
                        }
                    }
                }
                ColumnLayout {
                    WheelTitle { text: qsTr("Weight") }
                    // One wheel per unit: a wheel whose rows change under it would report
                    // its new row as a turn and replace the weight the user never touched.
                    WheelPicker {
                        objectName: "bodyKgWheel"
                        Layout.preferredWidth: 120
                        visible: vm.bodyMetric
                        label: qsTr("Weight in kilograms")
                        values: heightWheels.range(20, 360)
                        value: vm.weight
                        suffix: " kg"
                        onPicked: v => vm.weight = v
                    }
                    WheelPicker {
                        objectName: "bodyLbWheel"
                        visible: !vm.bodyMetric
                        Layout.preferredWidth: 120
                        label: qsTr("Weight in pounds")
                        values: heightWheels.range(50, 700)
                        value: vm.weight
                        suffix: " lb"
                        onPicked: v => vm.weight = v
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: goalTypeStep
        ColumnLayout {
            // Named for a screen reader by its question: the step has the keyboard as it comes on.
            Accessible.role: Accessible.Pane
            Accessible.name: goalQuestion.text
            spacing: 24
            QuestionTitle { id: goalQuestion; text: qsTr("What is your goal?") }
            ChoiceList {
                question: goalQuestion.text
                Layout.fillWidth: true
                options: vm.goalTypeOptions
                selected: vm.goalType
                onChosen: o => vm.goalType = o
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: goalWeightStep
        ColumnLayout {
            // Named for a screen reader by its question: the step has the keyboard as it comes on.
            Accessible.role: Accessible.Pane
            Accessible.name: goalWeightQuestion.text
            spacing: 20
            QuestionTitle { id: goalWeightQuestion; text: qsTr("What is your desired weight?") }
            Item { Layout.fillHeight: true }
            Text {
                objectName: "desiredWeight"
                Layout.alignment: Qt.AlignHCenter
                text: vm.goalWeight + " " + vm.weightUnit
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: "black"
            }
            HorizontalPicker {
                objectName: "goalRuler"
                Layout.fillWidth: true
                Layout.preferredHeight: 150
                existing: vm.currentWeight + " " + vm.weightUnit
                base: vm.currentWeight
                offset: vm.offset
                unit: vm.weightUnit
                onPicked: v => vm.offset = v
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: rateStep
        ColumnLayout {
            // Named for a screen reader by its question: the step has the keyboard as it comes on.
            Accessible.role: Accessible.Pane
            Accessible.name: rateQuestion.text
            spacing: 20
            QuestionTitle { id: rateQuestion; text: qsTr("How fast do you want to reach your goal?") }
            Item { Layout.fillHeight: true }
            Text {
                objectName: "rateHeading"
                Layout.alignment: Qt.AlignHCenter
                text: vm.rateHeading
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: "black"
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: vm.rate.toFixed(1) + " " + vm.weightUnit
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: "black"
            }
            RateSlider {
                id: rateSlider
                objectName: "rateSlider"
                Layout.fillWidth: true
                from: vm.rateLow
                to: vm.rateHigh
                rate: vm.rate
                unit: vm.weightUnit
                onPicked: value => {
                    Haptics.impact(Haptics.Light)
                    vm.rate = value
                }
            }
            RowLayout {
                objectName: "rateRangeLabels"
                Layout.fillWidth: true
                Text {
                    text: vm.rateLow.toFixed(1) + " " + vm.weightUnit
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: vm.rateMiddle.toFixed(1) + " " + vm.weightUnit
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: vm.rateHigh.toFixed(1) + " " + vm.weightUnit
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
