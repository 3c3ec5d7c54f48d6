import QtQuick
import QtTest
import Brivo.Capture
import Brivo.Platform

Item {
    id: harness
    width: 390
    height: 844

    property var submitted: []
    property int dismissals: 0

    // Counts the taps the page gives.
    QtObject {
        id: fakeHaptics
        property int taps: 0
        function tap() { taps += 1 }
    }

    Component {
        id: pageComponent
        LogWithTextPage {
            anchors.fill: parent
            submitAction: text => harness.submitted.push(text)
            dismissAction: () => harness.dismissals++
            services: null
            environment: null
            haptics: fakeHaptics
        }
    }

    TestCase {
        name: "LogWithTextPage"
        when: windowShown && inputReady.windowActive

        function init() {
            harness.submitted = []
            harness.dismissals = 0
            fakeHaptics.taps = 0
        }

        function test_opensFocusedWithItsText_data() {
            return [
                { tag: "from the popup", initial: undefined, shown: "" },
                { tag: "editing a failed description", initial: "Two eggs and toast", shown: "Two eggs and toast" },
            ]
        }
        function test_opensFocusedWithItsText(data) {
            const page = createTemporaryObject(pageComponent, harness, { initialText: data.initial })
            const editor = findChild(page, "descriptionEditor")
            compare(editor.text, data.shown)
            tryVerify(() => editor.activeFocus)
            compare(editor.placeholderText, "Describe what you ate")
            verify(page.voiceManager.message.length > 0)
        }

        function test_addFoodHandsOnTheTextAsTyped_data() {
            return [
                { tag: "text with spaces", text: "  two eggs " },
                { tag: "blank", text: "   " },
                { tag: "empty", text: "" },
            ]
        }
        function test_addFoodHandsOnTheTextAsTyped(data) {
            const page = createTemporaryObject(pageComponent, harness, { initialText: undefined })
            page.voiceManager.prompt = data.text
            mouseClick(findChild(page, "addFoodButton"))
            compare(harness.submitted, [data.text])
            compare(harness.dismissals, 1)
            compare(fakeHaptics.taps, 1)
        }

        function test_typingEditsTheDescription() {
            const page = createTemporaryObject(pageComponent, harness, { initialText: undefined })
            const editor = findChild(page, "descriptionEditor")
            tryVerify(() => editor.activeFocus)
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_O)
            compare(page.voiceManager.prompt, "so")
            // Return on a desktop keyboard adds the food, as "Add Food" does.
            keyClick(Qt.Key_Return)
            compare(harness.submitted, ["so"])
            compare(harness.dismissals, 1)
            compare(fakeHaptics.taps, 1)
        }

        function test_backClosesWithoutSubmitting() {
            const page = createTemporaryObject(pageComponent, harness, { initialText: "soup" })
            mouseClick(findChild(page, "backButton"))
            compare(harness.submitted, [])
            compare(harness.dismissals, 1)
        }
    }
}
