import QtQuick
import Brivo.Ui

// A short message under a page's header when a store write failed.
Rectangle {
    id: root

    property string message: ""

    visible: message.length > 0
    implicitHeight: visible ? label.implicitHeight + 20 : 0
    radius: 12
    color: "#FDECEC"
    Accessible.role: Accessible.AlertMessage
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
