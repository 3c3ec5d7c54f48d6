import QtQuick
import QtTest
import Brivo.Ui

// The page dots as a control and as a drawing: named, each dot is a page tab a click
// picks and the one Tab stop sits on the page after the one shown, round to the first;
// unnamed (a sheet's dots under a pager that takes the keys itself), they take no click,
// no stop and say nothing.
Item {
    id: top
    width: 390
    height: 200

    Component {
        id: dotsComponent
        TabDots {
            x: 150
            y: 80
            totalPage: 3
            currentPage: 0
        }
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "pageChosen" }
    }
    Component {
        id: beforeComponent
        Rectangle { width: 40; height: 20; activeFocusOnTab: true }
    }

    TestCase {
        name: "TabDots"
        when: windowShown && inputReady.windowActive

        function dotsOf(row) {
            const found = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].isCurrent !== undefined)
                    found.push(row.children[i])
            }
            return found
        }

        // Tab from a control before the dots lands on the dot of the page after the one
        // shown (after the last, the first), named for its page and where it stands.
        function test_theStopIsThePageAfterTheOneShown_data() {
            return [
                { tag: "first page shown", current: 0, stop: 1 },
                { tag: "middle page shown", current: 1, stop: 2 },
                { tag: "last page shown: round to the first", current: 2, stop: 0 },
            ]
        }
        function test_theStopIsThePageAfterTheOneShown(data) {
            const before = createTemporaryObject(beforeComponent, top)
            const row = createTemporaryObject(dotsComponent, top,
                { currentPage: data.current, pageNames: ["Calories", "Steps", "Water"] })
            const dots = dotsOf(row)
            compare(dots.length, 3)
            compare(dots.filter(dot => dot.activeFocusOnTab).length, 1, "one stop")
            verify(inputReady.wait(row), "the dots are drawn where they stay")
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const stop = dots[data.stop]
            verify(stop.activeFocus, "Tab lands on the dot of page " + (data.stop + 1))
            compare(stop.Accessible.name, ["Calories", "Steps", "Water"][data.stop] + ", page "
                    + (data.stop + 1) + " of 3")
        }

        // A click on each dot asks for its page; Space on the stop asks for the stop's page.
        function test_eachDotAsksForItsPage() {
            const row = createTemporaryObject(dotsComponent, top, { pageNames: ["Calories", "Steps", "Water"] })
            const spy = createTemporaryObject(spyComponent, top, { target: row })
            const dots = dotsOf(row)
            verify(inputReady.wait(row), "the dots are drawn where they stay")
            for (let k = 0; k < dots.length; ++k) {
                mouseClick(dots[k])
                compare(spy.count, k + 1)
                compare(spy.signalArguments[k][0], k)
            }
            dots[1].forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(spy.count, 4)
            compare(spy.signalArguments[3][0], 1)
        }

        // Unnamed, the dots only draw: no stop, no click taken, nothing for a reader.
        function test_unnamedDotsOnlyDraw() {
            const before = createTemporaryObject(beforeComponent, top)
            const row = createTemporaryObject(dotsComponent, top)
            const spy = createTemporaryObject(spyComponent, top, { target: row })
            const dots = dotsOf(row)
            compare(dots.length, 3)
            for (const dot of dots) {
                verify(!dot.activeFocusOnTab && !dot.enabled)
                verify(dot.Accessible.ignored)
                compare(dot.width, 8)
            }
            verify(inputReady.wait(row), "the dots are drawn where they stay")
            mouseClick(dots[1])
            compare(spy.count, 0)
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(dots.every(dot => !dot.activeFocus), "Tab passes the dots")
        }
    }
}
