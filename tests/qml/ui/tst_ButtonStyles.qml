import QtQuick
import QtTest
import Brivo.Ui

Item {
    id: top
    width: 390
    height: 400

    Component {
        id: cardComponent
        CardButtonStyle {
            x: 50
            y: 50
            Rectangle { width: 200; height: 80; color: "gray" }
        }
    }

    Component {
        id: shrinkingComponent
        ShrinkingButtonStyle {
            x: 50
            y: 50
            Rectangle { width: 200; height: 80; color: "gray" }
        }
    }

    TestCase {
        name: "ButtonStyles"
        when: windowShown && inputReady.windowActive

        function test_shrinksWhilePressed_data() {
            return [
                {tag: "CardButtonStyle", component: cardComponent, scale: 0.95},
                {tag: "ShrinkingButtonStyle", component: shrinkingComponent, scale: 0.8},
            ]
        }

        function test_shrinksWhilePressed(data) {
            const button = createTemporaryObject(data.component, top)
            compare(button.width, 200)
            compare(button.height, 80)
            mousePress(button, 100, 40)
            compare(button.labelScale, data.scale, "the press starts the shrink at once")
            tryCompare(button.contentItem, "scale", data.scale)
            compare(button.scale, 1, "the hit area stays as it is")
            mouseRelease(button, 100, 40)
            compare(button.labelScale, 1)
            tryCompare(button.contentItem, "scale", 1)
        }

        function test_tapClicksOnce() {
            const button = createTemporaryObject(cardComponent, top)
            const spy = createTemporaryObject(spyComponent, top, {target: button, signalName: "clicked"})
            mouseClick(button, 10, 10)
            compare(spy.count, 1)
        }

        function test_cancelledPressSpringsBack() {
            const button = createTemporaryObject(cardComponent, top)
            const spy = createTemporaryObject(spyComponent, top, {target: button, signalName: "clicked"})
            mousePress(button, 100, 40)
            tryCompare(button.contentItem, "scale", 0.95)
            // Taking the button away from under the finger cancels the press.
            button.visible = false
            tryCompare(button.contentItem, "scale", 1)
            mouseRelease(top, 150, 90)
            compare(spy.count, 0)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
