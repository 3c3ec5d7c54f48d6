import QtQuick
import QtTest
import Brivo.Capture

Item {
    id: top
    width: 390
    height: 400

    Component { id: panelComponent; ShouldUseLabelScannerPanel {} }

    TestCase {
        name: "ShouldUseLabelScannerPanel"
        when: windowShown && inputReady.windowActive

        function test_narrowWidthsWrapTheTextsNotTheBadge_data() {
            return [ { tag: "wide", width: 358 }, { tag: "narrow", width: 200 } ]
        }
        function test_narrowWidthsWrapTheTextsNotTheBadge(data) {
            const wide = createTemporaryObject(panelComponent, top, { width: 358 })
            const panel = createTemporaryObject(panelComponent, top, { width: data.width })
            const badge = findChild(panel, "badge")
            compare(badge.width, 56)
            compare(badge.height, 56)
            verify(panel.implicitHeight >= wide.implicitHeight)
            if (data.width < 300)
                verify(panel.implicitHeight > wide.implicitHeight)
            verify(panel.Accessible.name.indexOf("Limited accuracy") === 0)
        }
    }
}
