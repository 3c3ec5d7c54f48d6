import QtQuick
import QtTest
import Brivo.Engagement

// The share sheet in a window whose pages go back on Esc: Esc closes the sheet and only
// the sheet; the card shows the servings and the health score only when they apply.
Item {
    id: top
    width: 390
    height: 844

    property int pagesPopped: 0
    Shortcut {
        sequences: ["Esc"]
        onActivated: top.pagesPopped += 1
    }

    Component {
        id: sheetComponent
        ShareSheet { width: 390; height: 844 }
    }
    SignalSpy { id: dismissedSpy; signalName: "dismissed" }

    TestCase {
        name: "ShareSheet"
        when: windowShown && inputReady.windowActive

        function makeSheet(preview) {
            const sheet = createTemporaryObject(sheetComponent, top, {foodPreview: preview})
            dismissedSpy.clear()
            dismissedSpy.target = sheet
            top.pagesPopped = 0
            return sheet
        }

        function test_escapeClosesOnlyTheSheet_data() {
            return [
                {tag: "sheet focused", focusName: ""},
                {tag: "close button focused", focusName: "closeButton"},
                {tag: "a target focused", focusName: "share_copy"},
            ]
        }
        function test_escapeClosesOnlyTheSheet(data) {
            const sheet = makeSheet({name: "Tea", calories: 2})
            const focusItem = data.focusName === "" ? sheet : findChild(sheet, data.focusName)
            verify(focusItem)
            focusItem.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(dismissedSpy.count, 1)
            compare(top.pagesPopped, 0)
        }

        function test_card_data() {
            return [
                {tag: "one serving with score", quantity: 1, score: 6, servings: "", panel: true},
                {tag: "two servings", quantity: 2, score: 6, servings: "x2", panel: true},
                {tag: "no score", quantity: 1, score: null, servings: "", panel: false},
            ]
        }
        function test_card(data) {
            const sheet = makeSheet({name: "Soup", calories: 120, carbs: 10, protein: 4, fat: 3,
                                     quantity: data.quantity, healthScore: data.score})
            for (const name of ["previewCard", "sharedCard"]) {
                const card = findChild(sheet, name)
                verify(card, name)
                compare(findChild(card, "foodName").text, "Soup")
                compare(findChild(card, "servings").visible, data.servings !== "")
                compare(findChild(card, "servings").text, data.servings)
                compare(findChild(card, "healthPanel").visible, data.panel)
                // No photo: the placeholder shows.
                verify(findChild(card, "placeholder").visible)
            }
        }

        // A closed save dialog is no share: the sheet stays and says so.
        function test_otherCancelled() {
            const sheet = makeSheet({name: "Tea"})
            const other = findChild(sheet, "share_native")
            verify(other)
            mouseClick(other)
            tryCompare(sheet.viewModel, "choosingFile", true)
            const dialog = findChild(sheet, "saveDialog")
            verify(dialog)
            tryCompare(dialog, "opened", true)
            compare(dialog.fileName, "Tea.png")
            dialog.reject()
            compare(sheet.viewModel.choosingFile, false)
            compare(sheet.viewModel.message, "The card was not saved.")
            compare(dismissedSpy.count, 0)
        }

        // Every target button and the close button can be named by a screen reader.
        function test_controlsNamed() {
            const sheet = makeSheet({name: "Tea"})
            const close = findChild(sheet, "closeButton")
            compare(close.Accessible.name, "Close")
            const copy = findChild(sheet, "share_copy")
            verify(copy)
            compare(copy.Accessible.name, "Share to Copy")
            verify(findChild(sheet, "share_native"))
        }
    }
}
