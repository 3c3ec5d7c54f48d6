import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Settings

Item {
    id: top
    width: 390
    height: 844

    Component { id: spyComponent; SignalSpy {} }

    QtObject {
        id: fakePath
        property var appended: []
        function append(value) { appended = appended.concat([value]) }
    }

    Component {
        id: topBarComponent
        ProfileTopBar {
            width: 390
            title: "Personal Details"
            property int dismissed: 0
            dismissAction: function() { dismissed++ }
        }
    }

    Component {
        id: linkRowComponent
        ProfilePageLink {
            width: 330
            text: "Personal details"
            path: "a route"
            pathModel: fakePath
            RowText { text: "Personal details" }
        }
    }

    Component {
        id: previewComponent
        SettingsGeneralInfoWidgetView {
            width: 131
            height: 138
        }
    }

    Component {
        id: sheetComponent
        WidgetInfoSheet {
            width: 390
            height: 430
            property int dismissed: 0
            dismissAction: function() { dismissed++ }
        }
    }

    function findText(item, text) {
        if (item.text !== undefined && String(item.text) === text)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            const found = findText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "SettingsComponents"
        when: windowShown && inputReady.windowActive

        function test_backButtonDismissesOnce_data() {
            return [ { tag: "mouse" }, { tag: "space" }, { tag: "enter" } ]
        }

        function test_backButtonDismissesOnce(data) {
            const bar = createTemporaryObject(topBarComponent, top)
            const back = findChild(bar, "backButton")
            verify(back)
            compare(back.Accessible.name, "Back")
            if (data.tag === "mouse") {
                mouseClick(back)
            } else {
                back.forceActiveFocus()
                keyClick(data.tag === "space" ? Qt.Key_Space : Qt.Key_Return)
            }
            compare(bar.dismissed, 1)
        }

        // The blank stretch between the label and the chevron is part of the row.
        function test_rowPushesItsRoute() {
            fakePath.appended = []
            const row = createTemporaryObject(linkRowComponent, top)
            mouseClick(row, row.width / 2 + 60, row.height / 2)
            compare(fakePath.appended.length, 1)
            compare(fakePath.appended[0], "a route")
            compare(row.Accessible.name, "Personal details")
        }

        function test_previewOver_data() {
            return [
                { tag: "over", left: -50, figure: "50", label: "Calories <b>over</b>", eaten: 100 },
                { tag: "left", left: 1400, figure: "1400", label: "Calories left", eaten: 30 },
            ]
        }

        function test_previewOver(data) {
            const before = qmlWarnings.count
            const preview = createTemporaryObject(previewComponent, top,
                                                  { figures: { caloriesLeft: String(data.left), totalCaloriesGoal: "2000" } })
            compare(qmlWarnings.count, before, qmlWarnings.messages.slice(before).join("\n"))
            verify(findText(preview, data.figure))
            verify(findText(preview, data.label))
            verify(findText(preview, "Log your food"))
            // The ring is a progress bar to a screen reader: the share of the goal eaten, in
            // percent, from 0 to 100 (never a range of 0 to 0).
            let ring = null
            const walk = item => {
                if (!ring && item.Accessible.role === Accessible.ProgressBar)
                    ring = item
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(preview)
            verify(ring)
            compare(ring.minimumValue, 0)
            compare(ring.maximumValue, 100)
            compare(ring.value, data.eaten)
        }

        function test_sheetStepsAndDone() {
            const sheet = createTemporaryObject(sheetComponent, top)
            const pager = findChild(sheet, "widgetPager")
            compare(sheet.currentPage, 0)
            pager.forceActiveFocus()
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            tryCompare(sheet, "currentPage", 2)
            const done = findChild(sheet, "doneButton")
            mouseClick(done)
            compare(sheet.dismissed, 1)
        }
    }
}
