import QtQuick
import QtTest
import Brivo.Ui

// A view built from its file the first time it is wanted, with its inputs; kept after
// that, or dropped and built anew when it is not to be kept.
Item {
    id: top
    width: 390
    height: 844

    Component {
        id: loaderComponent
        OnDemandLoader {
            page: "qrc:/qt/qml/Brivo/Ui/TabDots.qml"
            inputs: ({ currentPage: 2, totalPage: 4 })
        }
    }

    // The same for a piece declared in place.
    Component {
        id: inPlaceComponent
        OnDemandLoader {
            component: Component { TabDots { currentPage: 2; totalPage: 4 } }
        }
    }

    Component {
        id: frameShownComponent
        FrameShown {}
    }

    // A page whose inputs follow the test's own figures.
    QtObject {
        id: figures
        property var values: [10, 20, 30]
        property string title: "Week"
        property QtObject source: QtObject { objectName: "first" }
    }
    QtObject { id: otherSource; objectName: "second" }
    Component {
        id: boundComponent
        OnDemandLoader {
            page: Qt.resolvedUrl("data/BarsPage.qml")
            inputs: ({ values: figures.values, title: figures.title, source: figures.source })
        }
    }

    TestCase {
        name: "OnDemandLoader"
        when: windowShown && inputReady.windowActive

        function test_builtOnFirstWish_data() {
            return [
                { tag: "kept", keep: true, from: loaderComponent },
                { tag: "dropped when not wanted", keep: false, from: loaderComponent },
                { tag: "in place, kept", keep: true, from: inPlaceComponent },
                { tag: "in place, dropped when not wanted", keep: false, from: inPlaceComponent },
            ]
        }

        function test_builtOnFirstWish(data) {
            const loader = createTemporaryObject(data.from, top, { keep: data.keep })
            verify(loader)
            compare(loader.item, null)
            compare(loader.status, Loader.Null)

            loader.wanted = true
            verify(loader.item)
            compare(loader.item.currentPage, 2)
            compare(loader.item.totalPage, 4)
            const first = loader.item

            loader.wanted = false
            if (data.keep) {
                compare(loader.item, first)
            } else {
                compare(loader.item, null)
                loader.inputs = { currentPage: 3, totalPage: 4 }
                loader.wanted = true
                verify(loader.item)
                if (data.from === loaderComponent)
                    compare(loader.item.currentPage, 3)
            }
        }

        function test_wantedFromTheStart() {
            const loader = createTemporaryObject(loaderComponent, top, { wanted: true })
            verify(loader.item)
            compare(loader.item.totalPage, 4)
        }

        function drawnBars(page) {
            const bars = []
            const row = findChild(page, "titleText").parent.children[1]
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].objectName === "bar")
                    bars.push(row.children[i].height)
            }
            return bars
        }

        // Whatever the inputs say after the page is built reaches what it draws: a list
        // (read again through the page's own object), a text, an object; and again after
        // it is dropped and built anew.
        function test_inputsStayBound_data() {
            return [
                { tag: "kept", keep: true },
                { tag: "dropped and built anew", keep: false },
            ]
        }
        function test_inputsStayBound(data) {
            figures.values = [10, 20, 30]
            figures.title = "Week"
            const first = figures.source
            const loader = createTemporaryObject(boundComponent, top, { keep: data.keep, wanted: true })
            verify(loader.item)
            compare(drawnBars(loader.item), [10, 20, 30])
            compare(findChild(loader.item, "titleText").text, "Week first")

            figures.values = [5, 40]
            figures.title = "Day"
            figures.source = otherSource
            compare(drawnBars(loader.item), [5, 40])
            compare(findChild(loader.item, "titleText").text, "Day second")

            loader.wanted = false
            figures.values = [7]
            loader.wanted = true
            verify(loader.item)
            compare(drawnBars(loader.item), [7])
            figures.values = [8, 9]
            compare(drawnBars(loader.item), [8, 9])
            compare(findChild(loader.item, "titleText").text, "Day second")
            figures.source = first
        }

        // What waits for the first frame starts once the window has drawn one.
        function test_frameShown() {
            const watcher = createTemporaryObject(frameShownComponent, top)
            verify(watcher)
            tryCompare(watcher, "shown", true)
        }

        // It turns on after the frame's own signal is through, so that whatever else
        // waits for that frame is not held up by what waited for the watcher.
        function test_frameShownAfterTheFrameSignal() {
            const watcher = createTemporaryObject(frameShownComponent, top)
            const window = top.Window.window
            const seen = []
            const record = () => seen.push(watcher.shown)
            window.frameSwapped.connect(record)
            window.update()
            tryVerify(() => seen.length > 0)
            window.frameSwapped.disconnect(record)
            compare(seen[0], false)
            tryCompare(watcher, "shown", true)
        }
    }
}
