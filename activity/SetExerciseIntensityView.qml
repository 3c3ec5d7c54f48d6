import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Activity

// How hard and how long a run or lifting workout was; adds it, or updates or deletes a
// logged one. Leaving by the back button discards every change.
Rectangle {
    id: page

    required property var exercise
    required property bool isHereForEditing
    required property var pathModel
    required property var store
    readonly property alias viewModel: vm

    color: "white"
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: "Set exercise intensity"

    SetExerciseIntensityViewModel {
        id: vm
        exercise: page.exercise
        isHereForEditing: page.isHereForEditing
        pathModel: page.pathModel
        store: page.store
        haptics: Haptics
    }

    // A tap outside a control ends the minutes field's focus. A tap handler only watches,
    // so drags (the back swipe, scrolling) still reach whoever wants them.
    TapHandler {
        onTapped: {
            vm.focused = false
            page.forceActiveFocus()
        }
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 48

        CircleButton {
            id: backButton
            anchors.left: parent.left
            iconName: "ArrowLeft"
            Accessible.name: "Back"
            onClicked: vm.goBack()
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                source: ImageAssets.url(vm.kindIcon)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: vm.kindTitle
                Accessible.role: Accessible.Heading; Accessible.name: text
                textFormat: Text.PlainText
                font.family: Fonts.family
                font.pixelSize: Fonts.title3
                font.bold: true
                color: Colors.primaryColor
            }
        }
        ExerciseMenu {
            anchors.right: parent.right
            visible: vm.isHereForEditing
            onDeleteRequested: vm.deleteExercise()
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.topMargin: 30
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        contentHeight: content.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Only a page taller than the window scrolls (and so takes drags).
        interactive: contentHeight > height

        Column {
            id: content
            x: 16
            width: scroller.width - 32
            spacing: 12

            ErrorBanner {
                width: parent.width
                message: vm.errorMessage
            }

            Column {
                objectName: "intensitySection"
                width: parent.width
                spacing: 12
                visible: !vm.focused || sectionStays.running

                SectionTitle { icon: "ExerciseIntensityIcon"; title: "Set intensity" }

                Rectangle {
                    width: parent.width
                    height: Math.max(levelColumn.height, slider.height) + 32
                    radius: 16
                    color: Colors.inactiveColor

                    Column {
                        id: levelColumn
                        anchors.left: parent.left
                        anchors.right: slider.left
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 16

                        // One button per level for the page's life: a choice changes what
                        // they show, never the buttons, so the one pressed keeps the keyboard.
                        Repeater {
                            model: vm.levels.length
                            IntensityLevelButton {
                                required property int index
                                readonly property var level: vm.levels[index]
                                width: levelColumn.width
                                title: level.title
                                description: level.description
                                selected: level.selected
                                onClicked: vm.selectIntensity(level.level)
                            }
                        }
                    }

                    VerticalSlider {
                        id: slider
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 195
                        sliderValue: vm.sliderValue
                        activeFocusOnTab: true
                        Accessible.name: "Intensity"
                        Accessible.description: vm.selectedLevel
                        onSliderValueChanged: {
                            if (sliderValue !== vm.sliderValue)
                                vm.sliderChanged(sliderValue)
                        }
                        Connections {
                            target: vm
                            function onStateChanged() {
                                if (!slider.dragging && slider.sliderValue !== vm.sliderValue)
                                    slider.sliderValue = vm.sliderValue
                            }
                        }
                        FocusRing { radius: 8 }
                    }
                }
                Item { width: 1; height: 18 }
            }

            SectionTitle { icon: "DurationIcon"; title: "Duration" }

            // The four chips share the width, so none hides past the edge on a small window.
            Row {
                id: chips
                width: parent.width
                spacing: 10
                Repeater {
                    model: vm.durationChips.length
                    DurationChip {
                        required property int index
                        readonly property var chip: vm.durationChips[index]
                        width: (chips.width - 3 * chips.spacing) / 4
                        label: chip.label
                        selected: chip.selected
                        onClicked: vm.selectDuration(chip.minutes)
                    }
                }
            }

            NumberBox {
                id: minutesBox
                objectName: "minutesField"
                width: parent.width
                height: 48
                outlined: true
                placeholder: "Minutes"
                // The minutes are read as plain digits, so no separator can be typed.
                grouping: false
                text: vm.minutesUserInput
                onEdited: t => vm.minutesChanged(t)
                onFocusGained: {
                    vm.focused = true
                    if (minutesPress.active)
                        sectionStays.restart()
                }
                onAccepted: vm.save()
                // Leaving the field, by Tab or Shift+Tab as much as by a tap beside it, ends
                // its focus, so the intensity section shows again. The buttons take no focus
                // from it, so the bottom button still only closes the keyboard first.
                onFocusedChanged: if (!focused) vm.focused = false
                Connections {
                    target: vm
                    function onStateChanged() {
                        if (!vm.focused && minutesBox.focused)
                            page.forceActiveFocus()
                    }
                }
                // The intensity section above makes room for the field while it has the
                // keyboard. After a click into it, the section leaves only once that click's
                // double-click time is over: the field would otherwise move from under the
                // pointer, and the second click of a double-click would land beside it and
                // end its focus. The handler is the field's own, so it sees the press before
                // the field takes the focus with it.
                PointHandler {
                    id: minutesPress
                    parent: minutesBox.field
                    acceptedButtons: Qt.LeftButton
                    onActiveChanged: if (active && sectionStays.running) sectionStays.restart()
                }
                Timer {
                    id: sectionStays
                    interval: Qt.styleHints.mouseDoubleClickInterval
                }
            }

            Text {
                width: parent.width
                visible: !vm.canSave
                text: vm.saveBlockedReason
                wrapMode: Text.WordWrap
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: Colors.accentRed
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    FixedButtonBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BottomButton {
            anchors.centerIn: parent
            width: parent.width - 32
            label: vm.buttonLabel
            enabled: vm.canSave
            // A reader hears what the button saves by: its "Done" while the minutes field
            // has the keyboard only ends the typing, and that field has lost the keyboard
            // by the time the button is reached (the label changes just after).
            Accessible.name: vm.isHereForEditing ? "Done" : "Add"
            Accessible.description: vm.focused && !vm.isHereForEditing ? "Ends typing the minutes first" : ""
            onClicked: vm.save()
        }
    }
}
