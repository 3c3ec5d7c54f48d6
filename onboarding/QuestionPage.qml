import QtQuick
import Brivo.Ui

// The skeleton of a single-choice question: title, optional subtitle, the option rows
// (centred in the free height, or a fixed 83 points below the title) and free space.
Item {
    id: page

    required property string title
    property string subtitle: ""
    property int subtitleGap: 15
    // Each option: { option, secondLine, icon }; icon names a picture in assets/.
    required property var options
    required property string answer
    property string kind: "text"
    property int rowHeight: 60
    property int gapAbove: 7
    property int gapBelow: 7
    property bool fixedGap: false
    signal chosen(string option)

    Column {
        id: head
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            text: page.title
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.largeTitle
            font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: page.subtitle !== "" ? page.subtitleGap - 8 : 0; visible: page.subtitle !== "" }
        Text {
            visible: page.subtitle !== ""
            width: parent.width
            text: page.subtitle
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
    }

    Flickable {
        id: area
        anchors.top: head.bottom
        anchors.topMargin: page.fixedGap ? 83 : 0
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: list.height
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: list
            width: area.width
            y: page.fixedGap ? 0 : Math.max(0, (area.height - height) / 2)
            Repeater {
                model: page.options
                OptionRow {
                    required property var modelData
                    width: list.width
                    option: modelData.option
                    secondLine: modelData.secondLine || ""
                    iconSource: modelData.icon ? Qt.resolvedUrl("assets/" + modelData.icon + ".svg") : ""
                    kind: page.kind
                    rowHeight: page.rowHeight
                    gapAbove: page.gapAbove
                    gapBelow: page.gapBelow
                    selected: page.answer === modelData.option
                    onChosen: page.chosen(modelData.option)
                }
            }
        }
    }
}
