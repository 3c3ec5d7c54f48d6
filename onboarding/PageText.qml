import QtQuick
import Brivo.Ui

// One intro slide's title and description, kept at the top of the pager.
Column {
    id: block

    required property string title
    required property string description

    spacing: 5
    Text {
        width: block.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: block.title
        font.family: Fonts.family; font.pixelSize: Fonts.title1; font.bold: true
        Accessible.role: Accessible.Heading; Accessible.name: text
    }
    Text {
        width: block.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: block.description
        font.family: Fonts.family; font.pixelSize: Fonts.body
        Accessible.role: Accessible.StaticText; Accessible.name: text
    }
}
