import QtQuick

// A hidden container, shown later by the test.
Item {
    property alias content: content
    anchors.fill: parent
    visible: false
    Item {
        id: content
        anchors.fill: parent
    }
}
