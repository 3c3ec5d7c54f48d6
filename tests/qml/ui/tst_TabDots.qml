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

        // What a dot draws at its middle: solid for the page shown, nothing solid elsewhere.
        function drawnSolid(row, dot) {
            const image = grabImage(row)
            const middle = dot.mapToItem(row, dot.width / 2, dot.height / 2)
            const x = Math.floor(middle.x)
            const y = Math.floor(middle.y)
            return image.alpha(x, y) > 200 && image.red(x, y) < 100
        }

        // The pager gives the names after the first frame and turns and grows while the
        // dots stand: each change after they are built moves what is drawn, the stop and
        // the names with it.
        function test_inputsChangedAfterTheDotsAreBuilt() {
            const row = createTemporaryObject(dotsComponent, top)
            verify(inputReady.wait(row), "the dots are drawn where they stay")
            let dots = dotsOf(row)
            verify(dots.every(dot => !dot.activeFocusOnTab))

            row.pageNames = ["Calories", "Steps", "Water"]
            dots = dotsOf(row)
            compare(dots.filter(dot => dot.activeFocusOnTab).length, 1, "one stop once named")
            verify(dots[1].activeFocusOnTab)
            compare(dots[1].Accessible.name, "Steps, page 2 of 3")
            tryVerify(() => drawnSolid(row, dots[0]) && !drawnSolid(row, dots[2]), 5000, "page 1 drawn solid")

            row.currentPage = 2
            tryVerify(() => drawnSolid(row, dots[2]) && !drawnSolid(row, dots[0]), 5000, "page 3 drawn solid")
            verify(dots[0].activeFocusOnTab && !dots[1].activeFocusOnTab, "the stop went round to page 1")
            verify(dots[2].Accessible.checked && !dots[0].Accessible.checked)

            row.totalPage = 2
            row.pageNames = ["Calories", "Steps"]
            row.currentPage = 1
            dots = dotsOf(row)
            compare(dots.length, 2)
            compare(dots[0].Accessible.name, "Calories, page 1 of 2")
            verify(dots[0].activeFocusOnTab)
            tryVerify(() => drawnSolid(row, dots[1]) && !drawnSolid(row, dots[0]), 5000, "page 2 of 2 drawn solid")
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
