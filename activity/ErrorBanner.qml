import QtQuick
import Brivo.Ui

// A short message under a page's header when a store write failed. The page says it as a
// notice as it is refused; a reader reads it here as text and is not told it twice.
Rectangle {
    id: root

    property string message: ""

    visible: message.length > 0
    implicitHeight: visible ? label.implicitHeight + 20 : 0
    radius: 12
    color: "#FDECEC"
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 10
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.family: Fonts.family
        font.pixelSize: Fonts.footnote
        color: Colors.accentRed
    }
}
