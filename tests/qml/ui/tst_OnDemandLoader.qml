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

    TestCase {
        name: "OnDemandLoader"
        when: windowShown

        function test_builtOnFirstWish_data() {
            return [
                { tag: "kept", keep: true },
                { tag: "dropped when not wanted", keep: false },
            ]
        }

        function test_builtOnFirstWish(data) {
            const loader = createTemporaryObject(loaderComponent, top, { keep: data.keep })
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
                compare(loader.item.currentPage, 3)
            }
        }

        function test_wantedFromTheStart() {
            const loader = createTemporaryObject(loaderComponent, top, { wanted: true })
            verify(loader.item)
            compare(loader.item.totalPage, 4)
        }
    }
}
