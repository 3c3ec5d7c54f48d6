import QtQuick
import QtTest
import Brivo.App

// What a deletion that failed part-way shows: its error, "Close" puts the failure away
// and "Try again" carries the deletion on.
Item {
    id: top
    width: 390
    height: 844

    QtObject {
        id: fakeDeletion
        property string errorMessage: "The food photos could not be deleted."
        property int dismissed: 0
        property int retried: 0
        function dismissError() { dismissed++ }
        function retry() { retried++ }
    }

    Component {
        id: alertComponent
        DeletionFailedAlert {
            anchors.fill: parent
            deletion: fakeDeletion
        }
    }

    TestCase {
        name: "DeletionFailedAlert"
        when: windowShown && inputReady.windowActive

        function shownNamed(item, name) {
            if (!item || !item.visible)
                return null
            if (item.Accessible.name === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = shownNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_buttons_data() {
            return [
                { tag: "Close", button: "Close", dismissed: 1, retried: 0 },
                { tag: "Try again", button: "Try again", dismissed: 1, retried: 1 }
            ]
        }

        function test_buttons(data) {
            fakeDeletion.dismissed = 0
            fakeDeletion.retried = 0
            const page = createTemporaryObject(alertComponent, top)
            page.alert.open()
            tryCompare(page.alert, "opened", true)
            waitForRendering(top) // the buttons' row is laid out
            verify(shownNamed(page.alert.contentItem, "Your account was not deleted completely"))
            const button = shownNamed(page.alert.contentItem, data.button)
            verify(button)
            mouseClick(button)
            tryCompare(page.alert, "opened", false)
            compare(fakeDeletion.retried, data.retried)
        }

        // "Try again" goes on deleting: the keyboard starts on "Close", so Enter pressed at
        // once only puts the failure away.
        function test_keyboardStartsOnClose() {
            fakeDeletion.dismissed = 0
            fakeDeletion.retried = 0
            const page = createTemporaryObject(alertComponent, top)
            page.alert.open()
            tryCompare(page.alert, "opened", true)
            const close = shownNamed(page.alert.contentItem, "Close")
            tryVerify(() => close.activeFocus, 1000, "Close has the keyboard")
            keyClick(Qt.Key_Return)
            tryCompare(page.alert, "opened", false)
            compare(fakeDeletion.retried, 0)
            compare(fakeDeletion.dismissed, 1)
        }
    }
}
