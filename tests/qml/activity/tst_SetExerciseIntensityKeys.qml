import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Activity

// The intensity page as a keyboard user meets it: focusing the minutes field hides the
// intensity section to make room, and leaving the field again, by Tab or Shift+Tab as
// much as by a click beside it, brings the section back with the typed minutes kept.
// What is typed, key by key, is what the view model gets.
Item {
    id: top
    width: 390
    height: 800

    PathModel { id: path }

    Component {
        id: pageComponent
        SetExerciseIntensityView {
            anchors.fill: parent
            exercise: ({ name: "Run", duration: 15, type: "running", intensity: 0.5, met: 9.8, weight: 70 })
            isHereForEditing: false
            pathModel: path
            store: null
        }
    }

    TestCase {
        name: "SetExerciseIntensityKeys"
        when: windowShown && inputReady.windowActive

        function test_leavingTheMinutesField_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, click: false },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, click: false },
                { tag: "a click beside the field", key: 0, modifiers: Qt.NoModifier, click: true }
            ]
        }

        function test_leavingTheMinutesField(data) {
            const page = createTemporaryObject(pageComponent, top)
            const field = findChild(page, "minutesField").field
            const section = findChild(page, "intensitySection")
            verify(field && section)
            verify(section.visible)

            mouseClick(field)
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            tryVerify(() => !section.visible, 1000, "focusing the field hides the intensity section")
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_5)

            if (data.click)
                mouseClick(page, page.width / 2, 20)
            else
                keyClick(data.key, data.modifiers)
            tryVerify(() => !field.activeFocus)
            tryVerify(() => section.visible, 1000, "the intensity section shows again")
            compare(field.text, "45")
        }

        function type(keys) {
            for (const k of keys)
                keyClick(k)
        }

        // Clicks the field, empties it, types `typed`, moves the caret `left` places back
        // and types `insert` there.
        function test_typedMinutes_data() {
            return [
                { tag: "4 then 5", typed: "45", left: 0, insert: "", shown: "45", minutes: 45 },
                { tag: "a digit put in the middle", typed: "15", left: 1, insert: "20", shown: "1205", minutes: 1205 },
                { tag: "a digit put in front", typed: "5", left: 1, insert: "4", shown: "45", minutes: 45 },
                { tag: "letters are refused", typed: "4a5b", left: 0, insert: "", shown: "45", minutes: 45 },
                { tag: "a sign or a point is refused", typed: "-3.0", left: 0, insert: "", shown: "30", minutes: 30 },
                { tag: "more than a day is capped", typed: "5000", left: 0, insert: "", shown: "5000", minutes: 1440 },
                { tag: "emptied", typed: "", left: 0, insert: "", shown: "", minutes: 0 }
            ]
        }
        function test_typedMinutes(data) {
            const page = createTemporaryObject(pageComponent, top)
            const field = findChild(page, "minutesField").field
            mouseClick(field)
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            type(data.typed)
            for (let i = 0; i < data.left; ++i)
                keyClick(Qt.Key_Left)
            type(data.insert)
            compare(field.text, data.shown)
            compare(page.viewModel.minutesUserInput, data.shown)
            compare(page.viewModel.exercise.duration, data.minutes)
            // Return closes the keyboard first and keeps what was typed.
            keyClick(Qt.Key_Return)
            tryVerify(() => !field.activeFocus)
            verify(findChild(page, "intensitySection").visible)
            compare(field.text, data.shown)
            compare(page.viewModel.exercise.duration, data.minutes)
        }
    }
}
