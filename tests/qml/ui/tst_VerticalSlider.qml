import QtQuick
import QtTest
import Brivo.Ui

Item {
    id: top
    width: 200
    height: 300

    Component {
        id: sliderComponent
        VerticalSlider {
            x: 50
            y: 50
            width: 10
            height: 200
            sliderValue: 0.5
        }
    }

    TestCase {
        name: "VerticalSlider"
        when: windowShown && inputReady.windowActive

        // Drags from the thumb's centre (value 0.5: y = 100) to each y in turn, in the
        // slider's coordinates, and releases at the last one.
        function drag(slider, ys) {
            const thumbCenterX = slider.width / 2
            mousePress(slider, thumbCenterX, 100)
            for (const y of ys)
                mouseMove(slider, thumbCenterX, y)
            mouseRelease(slider, thumbCenterX, ys[ys.length - 1])
        }

        function test_releaseSetsValue_data() {
            return [
                {tag: "top of the band", y: 12, value: 1},
                {tag: "bottom of the band", y: 188, value: 0},
                {tag: "quarter from the top", y: 56, value: 0.75},
                {tag: "above the track", y: -40, value: 1},
                {tag: "below the track", y: 260, value: 0},
            ]
        }

        function test_releaseSetsValue(data) {
            const slider = createTemporaryObject(sliderComponent, top)
            drag(slider, [data.y])
            tryCompare(slider, "sliderValue", data.value)
        }

        // Up and Down land on the steps themselves, however many were taken, and stop at
        // the ends.
        function test_keysLandOnTheSteps_data() {
            return [
                {tag: "ten steps down from the top", start: 1, key: Qt.Key_Down, presses: 10, value: 0.5},
                {tag: "twenty-five steps down", start: 1, key: Qt.Key_Down, presses: 25, value: 0},
                {tag: "seven steps up from the bottom", start: 0, key: Qt.Key_Up, presses: 7, value: 0.35},
                {tag: "a dragged value goes to the next step up", start: 0.53, key: Qt.Key_Up, presses: 1, value: 0.55},
                {tag: "a dragged value goes to the next step down", start: 0.53, key: Qt.Key_Down, presses: 1, value: 0.5},
            ]
        }

        function test_keysLandOnTheSteps(data) {
            const slider = createTemporaryObject(sliderComponent, top, {sliderValue: data.start})
            slider.forceActiveFocus()
            for (let i = 0; i < data.presses; ++i)
                keyClick(data.key)
            compare(slider.sliderValue, data.value)
        }

        function test_thumbCentredOnValue() {
            const slider = createTemporaryObject(sliderComponent, top)
            const thumbCenter = slider.childAt(5, 100)
            verify(thumbCenter)
            compare(thumbCenter.y + thumbCenter.height / 2, 100)
        }

        function test_followsTheFingerInsideTheBand() {
            const slider = createTemporaryObject(sliderComponent, top)
            mousePress(slider, 5, 100)
            mouseMove(slider, 5, 78)
            compare(slider.sliderValue, 0.625)
            mouseMove(slider, 5, 5)
            compare(slider.sliderValue, 0.625, "a finger above the band leaves the value")
            mouseRelease(slider, 5, 5)
            tryCompare(slider, "sliderValue", 1)
        }

        function test_shortDragChangesNothing() {
            const slider = createTemporaryObject(sliderComponent, top)
            drag(slider, [104, 107])
            compare(slider.sliderValue, 0.5)
            verify(!slider.dragging)
        }

        function test_dragMustStartOnTheThumb() {
            const slider = createTemporaryObject(sliderComponent, top)
            mousePress(slider, 5, 180)
            mouseMove(slider, 5, 20)
            mouseRelease(slider, 5, 20)
            compare(slider.sliderValue, 0.5)
        }
    }
}
