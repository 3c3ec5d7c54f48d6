import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Activity

// The intensity page as a keyboard user meets it: focusing the minutes field hides the
// intensity section to make room, and leaving the field again, by Tab or Shift+Tab as
// much as by a click beside it, brings the section back with the typed minutes kept.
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
        when: windowShown

        function test_leavingTheMinutesField_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, click: false },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, click: false },
                { tag: "a click beside the field", key: 0, modifiers: Qt.NoModifier, click: true }
            ]
        }

        function test_leavingTheMinutesField(data) {
            const page = createTemporaryObject(pageComponent, top)
            const field = findChild(page, "minutesField")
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
    }
}
