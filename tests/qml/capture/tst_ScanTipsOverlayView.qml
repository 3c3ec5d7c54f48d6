import QtQuick
import QtTest
import Brivo.Capture
import Brivo.Platform

Item {
    id: top
    width: 390
    height: 844

    // Counts the taps the view gives.
    QtObject {
        id: fakeHaptics
        property int taps: 0
        function tap() { taps += 1 }
    }
    Component { id: tips; ScanTipsOverlayView { height: 844; width: 390; haptics: fakeHaptics } }

    SignalSpy { id: dismissed; signalName: "dismiss" }

    TestCase {
        name: "ScanTipsOverlayView"
        when: windowShown && inputReady.windowActive

        function init() {
            fakeHaptics.taps = 0
            dismissed.clear()
        }

        function test_content_data() {
            return [
                { tag: "food", practice: CaptureCatalog.food, title: "Best scanning practices",
                  still: "Keep the camera and the food still so the image is not blurry",
                  last: "Don't take the picture at obscure angles" },
                { tag: "label", practice: CaptureCatalog.foodLabel, title: "Best practice for the food label",
                  still: "Keep the camera and the label still so the image is not blurry",
                  last: "Ensure the label\u2019s text is legible" },
            ]
        }
        function test_content(data) {
            compare(CaptureCatalog.title(data.practice), data.title)
            const lines = CaptureCatalog.tips(data.practice)
            compare(lines.length, 3)
            compare(lines[1], data.still)
            compare(lines[2], data.last)
            verify(CaptureCatalog.doImage(data.practice) !== CaptureCatalog.dontImage(data.practice))
        }

        function test_bothButtonsDismiss_data() {
            return [
                { tag: "close", button: "tipsCloseButton", haptics: 0 },
                { tag: "scan now", button: "scanNowButton", haptics: 1 },
            ]
        }
        function test_bothButtonsDismiss(data) {
            const view = createTemporaryObject(tips, top, { practice: CaptureCatalog.food })
            dismissed.target = view
            const button = findChild(view, data.button)
            verify(button.Accessible.name.length > 0)
            mouseClick(button)
            compare(dismissed.count, 1)
            compare(fakeHaptics.taps, data.haptics)
        }

        function test_tipsBoxIsAsWideAsItsLongestLine() {
            // On a wide window the box ends after its longest line.
            const view = createTemporaryObject(tips, top, { practice: CaptureCatalog.food, width: 700 })
            const box = findChild(view, "tipsBox")
            verify(box.width < 700 - 32, "box " + box.width)
            verify(box.width > 300, "box " + box.width)
        }
    }
}
