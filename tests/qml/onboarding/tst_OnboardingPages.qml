import QtQuick
import QtTest
import Brivo.Onboarding

// The onboarding's small views: the delete confirmation calls only what it was given,
// and a question page reports the tapped option without moving on.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: overlayComponent
        DeleteAccountOverlay {
            anchors.fill: parent
            property var calls: []
            cancelAction: () => calls.push("cancel")
            deleteAction: () => calls.push("delete")
        }
    }
    Component {
        id: bareOverlay
        DeleteAccountOverlay { anchors.fill: parent; cancelAction: null; deleteAction: null }
    }
    Component {
        id: genderComponent
        GenderView {
            width: 342; height: 600
            gender: ""
            property var picks: []
            onGenderChosen: (value) => picks.push(value)
        }
    }

    TestCase {
        name: "OnboardingPages"
        when: windowShown

        function findButton(item, name) {
            if (item.Accessible && item.Accessible.name === name && item.clicked !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findButton(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_overlay_data() {
            return [{ tag: "delete", button: "Delete" }, { tag: "cancel", button: "Cancel" }]
        }
        function test_overlay(data) {
            const overlay = createTemporaryObject(overlayComponent, top)
            waitForRendering(overlay)
            const button = findButton(overlay, data.button)
            verify(button)
            mouseClick(button)
            compare(overlay.calls, [data.tag])
        }

        function test_overlayWithoutActions() {
            const overlay = createTemporaryObject(bareOverlay, top)
            waitForRendering(overlay)
            mouseClick(findButton(overlay, "Delete"))
            mouseClick(findButton(overlay, "Cancel"))
            verify(overlay.visible)
        }

        function test_question_data() {
            return [{ tag: "Male" }, { tag: "Female" }, { tag: "Other" }]
        }
        function test_question(data) {
            const page = createTemporaryObject(genderComponent, top)
            waitForRendering(page)
            const row = findButton(page, data.tag)
            mouseClick(row)
            compare(page.picks, [data.tag])
        }
    }
}
