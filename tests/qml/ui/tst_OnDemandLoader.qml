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

    TestCase {
        name: "OnDemandLoader"
        when: windowShown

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
