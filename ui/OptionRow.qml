import QtQuick
import Brivo.Platform
import Brivo.Ui

// One answer of a single-choice list, written once for every page that offers options: a
// bar in "InactiveColor" with the text in the primary colour, drawn inverted while
// selected. A click, a tap, Space, Enter or a reader's Press or Toggle plays a light
// haptic and reports `chosen`; the row itself never changes its selection, which follows
// `selected`.
ChoiceButton {
    id: row

    required property string option
    property string secondLine: ""
    // "text" (centred), "text-leading", "workout" (picture, two lines) or "icon" (picture and text).
    property string kind: "text"
    // The row's picture for "workout" and "icon" rows.
    property url iconSource
    property int rowHeight: 60
    property int gapAbove: 7
    property int gapBelow: 7
    // Off where the page's own handler gives the tap's haptic.
    property bool haptic: true
    signal chosen()

    // A click chooses without moving the keyboard; Tab stops at the group's one stop.
    focusPolicy: tabStop ? Qt.TabFocus : Qt.NoFocus
    Accessible.name: option
    implicitWidth: 300
    implicitHeight: rowHeight + gapAbove + gapBelow
    onClicked: {
        if (haptic)
            Haptics.tap()
        chosen()
    }

    readonly property bool hasPicture: kind === "workout" || kind === "icon"

    contentItem: Item {}
    background: Rectangle {
        y: row.gapAbove
        width: row.width
        height: row.rowHeight
        radius: 15
        color: row.selected ? Colors.primaryColor : Colors.inactiveColor
        Behavior on color { ColorAnimation { duration: 100 } }

        Rectangle {
            id: disc
            visible: row.hasPicture
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "workout" ? 34 : 40
            height: width
            radius: width / 2
            color: "white"
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.6
                height: width
                sourceSize: Qt.size(width * 2, height * 2)
                source: row.iconSource
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }

        Column {
            readonly property real inset: row.kind === "text" ? 16 : disc.visible ? disc.x + disc.width + 10 : 16
            x: inset
            width: parent.width - inset - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Text {
                width: parent.width
                text: row.option
                horizontalAlignment: row.kind === "text" ? Text.AlignHCenter : Text.AlignLeft
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                font.weight: row.selected ? Font.Bold : Font.Medium
                color: row.selected ? Colors.inactiveColor : Colors.primaryColor
            }
            Text {
                visible: row.secondLine !== ""
                width: parent.width
                text: row.secondLine
                horizontalAlignment: row.kind === "text" ? Text.AlignHCenter : Text.AlignLeft
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: 13
                color: row.selected ? Colors.inactiveColor : Colors.primaryColor
            }
        }
    }

    // Around the bar itself, and the focused row above its neighbours: rows stacked with
    // little or no gap would otherwise cover the ring's lower edge with the next bar.
    z: activeFocus ? 1 : 0
    FocusRing {
        shown: row.activeFocus
        anchors.fill: undefined
        x: -3
        y: row.gapAbove - 3
        width: row.width + 6
        height: row.rowHeight + 6
        radius: 18
    }
}
