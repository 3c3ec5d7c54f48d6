import QtQuick
import Brivo.Ui

// "Brivo creates long-term results" over one picture.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    Text {
        id: title
        width: parent.width
        text: qsTr("Brivo creates\nlong-term results")
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        Accessible.role: Accessible.Heading; Accessible.name: text
    }
    TransitionChart {
        anchors.top: title.bottom
        anchors.topMargin: Math.max(16, (page.height - title.height - height) / 2)
        width: parent.width
        height: Math.min(width * 0.7, page.height - title.height - 32)
        gaining: false
    }
}
