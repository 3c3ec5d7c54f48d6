import QtQuick
import QtTest
import Brivo.Capture

Item {
    id: top
    width: 390
    height: 844

    Component {
        id: popupComponent
        LogFoodPopup {
            anchors.fill: parent
            pathModel: null
            enabled: CameraOpenStatusViewModel.showPopup
            opacity: CameraOpenStatusViewModel.showPopup ? 1 : 0
        }
    }

    TestCase {
        name: "LogFoodPopup"
        when: windowShown && inputReady.windowActive

        function test_fourCardsWithNames() {
            const popup = createTemporaryObject(popupComponent, top)
            const names = ["exercise", "bookmarks", "describe", "scan"]
            for (let i = 0; i < names.length; ++i) {
                const card = findChild(popup, "popupCard_" + names[i])
                verify(card, names[i])
                verify(card.Accessible.name.length > 0)
                verify(card.width >= 10)
            }
            // Two columns: the exercise and saved-foods cards share the upper row.
            const a = findChild(popup, "popupCard_exercise"), b = findChild(popup, "popupCard_bookmarks")
            compare(a.y, b.y)
            verify(b.x > a.x)
        }

        function test_waysToClose_data() {
            return [ { tag: "tap outside" }, { tag: "escape" } ]
        }
        function test_waysToClose(data) {
            CameraOpenStatusViewModel.showPopup = true
            const popup = createTemporaryObject(popupComponent, top)
            if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(popup, 20, 40)
            verify(!CameraOpenStatusViewModel.showPopup)
            verify(!CameraOpenStatusViewModel.open)
            verify(!CameraOpenStatusViewModel.showLogWithText)
        }

        function test_scanCardOpensTheCameraAMomentLater() {
            CameraOpenStatusViewModel.open = false
            CameraOpenStatusViewModel.showPopup = true
            const popup = createTemporaryObject(popupComponent, top)
            mouseClick(findChild(popup, "popupCard_scan"))
            verify(!CameraOpenStatusViewModel.showPopup)
            verify(!CameraOpenStatusViewModel.open)
            tryVerify(() => CameraOpenStatusViewModel.open, 2000)
            CameraOpenStatusViewModel.open = false
        }
    }
}
