import QtQuick
import Brivo.Platform
import Brivo.Ui

// One answer of a single-choice page: a bar in "InactiveColor" with the text in the
// primary colour, drawn inverted while selected. A tap plays a light haptic and selects it.
NoTapAnimationStyle {
    id: row

    required property string option
    property string secondLine: ""
    // "text" (centred), "text-leading", "workout" (icon, two lines) or "icon" (icon and text).
    property string kind: "text"
    property int rowHeight: 60
    property int gapAbove: 7
    property int gapBelow: 7
    required property bool selected
    signal chosen()

    Accessible.name: option
    Accessible.checkable: true
    Accessible.checked: selected
    implicitHeight: rowHeight + gapAbove + gapBelow
    width: parent ? parent.width : 300
    onClicked: {
        Haptics.tap()
        chosen()
    }

    Rectangle {
        y: row.gapAbove
        width: row.width
        height: row.rowHeight
        radius: 15
        color: row.selected ? Colors.primaryColor : Colors.inactiveColor
        Behavior on color { ColorAnimation { duration: 100 } }

        Rectangle {
            id: icon
            visible: row.kind === "workout" || row.kind === "icon"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "workout" ? 34 : 40
            height: width
            radius: width / 2
            color: "white"
            Text {
                anchors.centerIn: parent
                text: row.option.charAt(0)
                font.family: Fonts.family
                font.pixelSize: 15
                font.bold: true
                color: Colors.primaryColor
            }
        }

        Column {
            x: row.kind === "text" ? (parent.width - width) / 2 : icon.visible ? icon.x + icon.width + 10 : 16
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "text" ? implicitWidth : parent.width - x - 16
            spacing: 5
            Text {
                text: row.option
                width: parent.width
                horizontalAlignment: row.kind === "text" ? Text.AlignHCenter : Text.AlignLeft
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                font.weight: row.selected ? Font.Bold : Font.Medium
                color: row.selected ? Colors.inactiveColor : Colors.primaryColor
            }
            Text {
                visible: row.secondLine !== ""
                text: row.secondLine
                font.family: Fonts.family
                font.pixelSize: 13
                color: row.selected ? Colors.inactiveColor : Colors.primaryColor
            }
        }
    }
}
