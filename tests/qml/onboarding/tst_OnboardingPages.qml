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

    // A plan the calorie floor holds: a woman of 90 at 140 cm and 35 kg who works out
    // little uses about 800 kcal a day, under the 1000 the plan keeps.
    Component {
        id: planComponent
        ThePlanView {
            width: 390; height: 844
            tips: []
            viewModel: OnboardingViewModel {
                gender: "Female"
                workoutAmount: "0-2"
                year: 1936
                month: 0
                day: 1
                Component.onCompleted: applyHeightWeight(true, 5, 6, 140, 35, 77)
            }
        }
    }

    TestCase {
        name: "OnboardingPages"
        when: windowShown && inputReady.windowActive

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_floorPlanSaysWhatItMeans_data() {
            return [
                { tag: "lose", goal: "Lose weight", offset: -5, amount: "5 kg", says: "it will not reach this goal" },
                { tag: "maintain", goal: "Maintain", offset: 0, amount: "35 kg", says: "your weight may rise slowly" }
            ]
        }
        function test_floorPlanSaysWhatItMeans(data) {
            const page = createTemporaryObject(planComponent, top)
            verify(page)
            waitForRendering(page)
            // The answers of this row, and the plan computed again as the page does.
            page.viewModel.goalType = data.goal
            page.viewModel.goalOffset = data.offset
            page.viewModel.calculatePlan()
            waitForRendering(page)
            tryCompare(page.viewModel, "calories", 1000)
            compare(page.viewModel.goalAmount, data.amount)
            const note = findNamed(page, "planNote")
            verify(note)
            verify(note.visible)
            verify(note.height > 0)
            verify(note.text.indexOf("daily minimum of 1000 kcal") >= 0, note.text)
            verify(note.text.indexOf(data.says) >= 0, note.text)
        }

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
