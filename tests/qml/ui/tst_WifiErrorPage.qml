import QtQuick
import QtQuick.Controls
import QtTest
import Brivo.Ui
import Brivo.Platform

Item {
    id: top
    width: 390
    height: 844

    Component {
        id: stackComponent
        StackView {
            anchors.fill: parent
            pushEnter: null
            pushExit: null
            popEnter: null
            popExit: null
            initialItem: Item {}
        }
    }

    Component {
        id: pageComponent
        WifiErrorPage {}
    }

    TestCase {
        name: "WifiErrorPage"
        when: windowShown && inputReady.windowActive

        function init() {
            Haptics.clear()
        }

        function continueButton(page) {
            return findChild(page, "continueButton")
        }

        function test_continueTapsAndLeaves() {
            const stack = createTemporaryObject(stackComponent, top)
            const page = stack.push(pageComponent)
            compare(stack.depth, 2)
            const button = continueButton(page)
            verify(button)
            mouseClick(button)
            compare(Haptics.count, 1)
            compare(Haptics.countOf(Haptics.LightImpact), 1)
            tryCompare(stack, "depth", 1)
        }

        function test_goingBackGivesNoTap() {
            const stack = createTemporaryObject(stackComponent, top)
            stack.push(pageComponent)
            stack.pop()
            compare(stack.depth, 1)
            compare(Haptics.count, 0)
        }

        function test_presenterDecidesHowToLeave() {
            const stack = createTemporaryObject(stackComponent, top)
            let asked = 0
            const page = stack.push(pageComponent, {dismissAction: () => asked += 1})
            mouseClick(continueButton(page))
            compare(asked, 1)
            compare(stack.depth, 2, "the presenter's action replaces the pop")
            compare(Haptics.count, 1)
        }

        function test_outsideAStackAsksToBeDismissed() {
            const page = createTemporaryObject(pageComponent, top, {width: 390, height: 844})
            const spy = createTemporaryObject(signalSpyComponent, top, {target: page, signalName: "dismissed"})
            mouseClick(continueButton(page))
            compare(spy.count, 1)
        }

        function test_barStaysAtTheBottom_data() {
            return [{tag: "small", height: 568}, {tag: "large", height: 932}]
        }

        function test_barStaysAtTheBottom(data) {
            const page = createTemporaryObject(pageComponent, top, {width: 390, height: data.height})
            const button = continueButton(page)
            const bottom = button.mapToItem(page, 0, button.height).y
            // The 58-point button is centred in the 90-point bar at the bottom edge.
            compare(bottom, data.height - 16)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
