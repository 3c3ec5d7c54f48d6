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

    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title
    Accessible.description: subtitle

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
            Accessible.role: Accessible.Heading; Accessible.name: text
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
            Accessible.role: Accessible.StaticText; Accessible.name: text
        }
    }

    // The rows' scrolling view reaches a few points past them on every side, so the focus
    // ring around a row is not cut off at its edge.
    readonly property real ringRoom: 4

    Flickable {
        id: area
        x: -page.ringRoom
        anchors.top: head.bottom
        anchors.topMargin: (page.fixedGap ? 83 : 0) - page.ringRoom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -page.ringRoom
        width: parent.width + 2 * page.ringRoom
        contentHeight: list.height + 2 * page.ringRoom
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        // The answers are a group named by the question they answer.
        Column {
            id: list
            Accessible.role: Accessible.Grouping
            Accessible.name: page.title
            x: page.ringRoom
            width: area.width - 2 * page.ringRoom
            y: page.ringRoom + (page.fixedGap ? 0 : Math.max(0, (area.height - 2 * page.ringRoom - height) / 2))
            Repeater {
                model: page.options
                OptionRow {
                    required property var modelData
                    width: list.width
                    option: modelData.option
                    secondLine: modelData.secondLine || ""
                    detail: secondLine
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
