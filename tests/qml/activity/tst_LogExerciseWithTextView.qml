import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Activity

// The describe page's text lives in its voice manager: what dictation puts there fills
// the field and is what a submit sends, what is typed reaches the manager, and a
// re-described workout starts from its own text.
Item {
    id: top
    width: 390
    height: 700

    PathModel { id: path }

    Component {
        id: pageComponent
        LogExerciseWithTextView {
            anchors.fill: parent
            pathModel: path
            store: null
        }
    }

    TestCase {
        name: "LogExerciseWithTextView"
        when: windowShown && inputReady.windowActive

        function test_dictationFillsTheDescription() {
            const page = createTemporaryObject(pageComponent, top, { exercise: null })
            compare(page.voiceManager.prompt, "")
            page.voiceManager.prompt = "Ran 5 miles in 40 mins"
            const field = findChild(page, "descriptionField")
            compare(field.text, "Ran 5 miles in 40 mins")
            compare(page.dictatedPrompt, "Ran 5 miles in 40 mins")
        }

        function test_typingReachesTheVoiceManager() {
            const page = createTemporaryObject(pageComponent, top, { exercise: null })
            const field = findChild(page, "descriptionField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Y)
            keyClick(Qt.Key_O)
            compare(field.text, "yo")
            compare(page.voiceManager.prompt, "yo")
        }

        function test_reDescribedWorkoutStartsFromItsText() {
            const workout = {
                name: "Hill cycling", duration: 50, type: "custom", intensity: 0.5, met: 8, weight: 70,
                text: "Cycled hills for 50 mins, quads on fire"
            }
            const page = createTemporaryObject(pageComponent, top, { exercise: workout })
            compare(page.voiceManager.prompt, "Cycled hills for 50 mins, quads on fire")
            compare(findChild(page, "descriptionField").text, "Cycled hills for 50 mins, quads on fire")
        }
    }
}
