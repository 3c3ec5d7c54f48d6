import QtQuick

// A page built on demand for the loader's tests: a title and one bar per value, the bars
// read through an object of the page's own, as pages read their figures through a model.
Item {
    id: page
    required property var values
    property string title: ""
    property QtObject source: null

    QtObject {
        id: figures
        property var bars: page.values
    }

    Column {
        Text {
            objectName: "titleText"
            text: page.title + (page.source ? " " + page.source.objectName : "")
        }
        Row {
            Repeater {
                model: figures.bars
                Rectangle {
                    required property var modelData
                    objectName: "bar"
                    width: 10
                    height: modelData
                }
            }
        }
    }
}
