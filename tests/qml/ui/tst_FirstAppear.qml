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
        id: pageComponent
        Item {
            property int runs: 0
            property alias appear: appear
            FirstAppear {
                id: appear
                onAction: parent.runs += 1
            }
        }
    }

    Component {
        id: vibratingPage
        Item {
            property alias modifier: modifier
            property bool flag: false
            VibrateOnAppearModifier {
                id: modifier
                shouldVibrate: parent.flag
            }
        }
    }

    Component {
        id: stackComponent
        StackView {
            anchors.fill: parent
            // No transitions: each push and pop takes effect at once.
            pushEnter: null
            pushExit: null
            popEnter: null
            popExit: null
        }
    }

    TestCase {
        name: "FirstAppear"
        when: windowShown && inputReady.windowActive

        function init() {
            Haptics.clear()
        }

        function test_runsOnceWhenCoveredAndUncovered() {
            const stack = createTemporaryObject(stackComponent, top)
            const first = stack.push(pageComponent)
            compare(first.runs, 1)
            verify(first.appear.hasAppeared)

            const second = stack.push(pageComponent)
            compare(second.runs, 1)
            verify(!first.visible, "the covered page is hidden")

            stack.pop()
            verify(first.visible)
            compare(first.runs, 1)

            stack.push(pageComponent)
            stack.pop()
            compare(first.runs, 1)
        }

        function test_pageTakenOffAndPushedAgainRunsAgain() {
            const stack = createTemporaryObject(stackComponent, top)
            stack.push(pageComponent)
            const pushed = stack.push(pageComponent)
            compare(pushed.runs, 1)
            stack.pop()
            const again = stack.push(pageComponent)
            verify(again !== pushed)
            compare(again.runs, 1)
        }

        function test_waitsUntilThePageIsShown() {
            const page = createTemporaryObject(pageComponent, top, {visible: false})
            compare(page.runs, 0)
            verify(!page.appear.hasAppeared)
            page.visible = true
            compare(page.runs, 1)
            page.visible = false
            page.visible = true
            compare(page.runs, 1)
        }

        function test_pageUnderAHiddenParentWaits() {
            const holder = createTemporaryObject(Qt.createComponent("data/Holder.qml"), top)
            verify(holder)
            const page = pageComponent.createObject(holder.content)
            compare(page.runs, 0)
            holder.visible = true
            compare(page.runs, 1)
            page.destroy()
        }

        function test_vibratesOnlyWhenAskedOnFirstAppearance() {
            const quiet = createTemporaryObject(vibratingPage, top)
            verify(quiet.modifier.hasAppeared)
            compare(Haptics.count, 0)
            quiet.flag = true
            quiet.visible = false
            quiet.visible = true
            compare(Haptics.count, 0, "making the flag true later gives no tap")

            createTemporaryObject(vibratingPage, top, {flag: true})
            compare(Haptics.count, 1)
            compare(Haptics.countOf(Haptics.LightImpact), 1)
        }
    }
}
