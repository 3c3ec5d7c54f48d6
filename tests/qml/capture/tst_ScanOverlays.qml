import QtQuick
import QtTest
import Brivo.Capture

Item {
    id: top
    width: 600
    height: 900

    Component { id: food; ScanOverlayView {} }
    Component { id: barcode; BarcodeScanOverlayView {} }
    Component { id: label; LabelScanOverlayView {} }

    TestCase {
        name: "ScanOverlays"
        when: windowShown && inputReady.windowActive

        function test_foodFrameFollowsTheWidthOnly_data() {
            return [
                { tag: "tall", w: 400, h: 800 },
                { tag: "low: brackets run past the bottom", w: 400, h: 300 },
            ]
        }
        function test_foodFrameFollowsTheWidthOnly(data) {
            const frame = createTemporaryObject(food, top, { width: data.w, height: data.h })
            compare(frame.boxWidth, 300)
            compare(frame.boxHeight, 390)
            compare(frame.boxLeft, 50)
            compare(frame.boxTop, 125)
        }

        function test_cutOutsTakeTheShorterSide_data() {
            return [
                { tag: "barcode, portrait", c: barcode, w: 390, h: 844, cw: 260, ch: 195 },
                { tag: "barcode, wide", c: barcode, w: 600, h: 300, cw: -1 },
                { tag: "label, portrait", c: label, w: 390, h: 844, cw: 260, ch: 390 },
                // Too low for two thirds of the height: the window shrinks so that it
                // and its title stay on screen.
                { tag: "label, wide", c: label, w: 600, h: 300, cw: -1 },
                { tag: "label, large window", c: label, w: 1200, h: 950, cw: -1 },
            ]
        }
        function test_cutOutsTakeTheShorterSide(data) {
            const frame = createTemporaryObject(data.c, top, { width: data.w, height: data.h })
            if (data.cw < 0) {
                data.cw = (data.h - frame.titleHeight - 10 - 120) / frame.heightRatio
                data.ch = frame.heightRatio * data.cw
            }
            fuzzyCompare(frame.cutWidth, data.cw, 0.01)
            fuzzyCompare(frame.cutHeight, data.ch, 0.01)
            verify(frame.columnTop >= 0, "the title lies inside the window")
            verify(frame.cutTop + frame.cutHeight <= data.h, "the window lies inside the window")
            // Centred across, lifted 60 points with its title above it.
            fuzzyCompare(frame.cutLeft, (data.w - data.cw) / 2, 0.01)
            verify(frame.cutTop < (data.h - data.ch) / 2)
        }

        function test_titles() {
            compare(createTemporaryObject(barcode, top).title, "Barcode Scanner")
            compare(createTemporaryObject(label, top).title, "Label Scanner")
        }
    }
}
