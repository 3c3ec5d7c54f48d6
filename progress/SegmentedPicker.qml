import QtQuick
import Brivo.Ui

// A segmented picker: one segment per option ({label, value}); the chosen value is
// `current`, and choosing a segment emits picked(value).
Rectangle {
    id: root

    required property string title
    required property var options
    required property var current
    property int textSize: Fonts.body
    signal picked(var value)

    implicitHeight: 34
    radius: 9
    color: "#EEEEF0"
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: root.options
            // The chosen segment is the checked radio button of the row, so a screen reader
            // says which is chosen.
            ChoiceButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool chosen: modelData.value === root.current
                width: (root.width - 4) / root.options.length
                height: parent.height
                selected: chosen
                leftPadding: 2
                rightPadding: 2
                Accessible.name: modelData.label
                contentItem: Text {
                    text: segment.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // Long labels shrink to fit narrow windows rather than lose letters.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    font.family: Fonts.family
                    font.pixelSize: root.textSize
                    font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                    color: Colors.primaryColor
                }
                background: Rectangle {
                    radius: 7
                    color: segment.chosen ? "white" : "transparent"
                    // On the segment's own edge: the picker may reach the edge of a view that
                    // clips.
                    FocusRing { shown: segment.activeFocus; anchors.margins: 0; radius: 7 }
                }
                // Above its neighbours, whose backgrounds would cover the ring's sides.
                z: activeFocus ? 1 : 0
                onClicked: root.picked(modelData.value)
            }
        }
    }
}
