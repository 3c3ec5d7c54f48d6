import QtQuick
import Brivo.Home
import Brivo.Ui

// The card of a described workout in analysis: the current message over placeholder bars;
// once failed, the failure's texts and recovery label, the whole card one button with a
// delete control in its corner.
HomeCardButton {
    id: root
    objectName: "pendingExerciseCard"

    required property string itemId
    required property bool loading
    required property string message
    required property string errorTitle
    required property string errorMessage
    required property string errorButtonLabel

    signal retryRequested()
    signal deleteRequested()

    enabled: !loading
    implicitHeight: 135
    // While analysed the name stays put; the message is there when asked.
    Accessible.name: loading ? "Analysing workout" : errorTitle + ". " + errorMessage + ". " + errorButtonLabel
    Accessible.description: loading ? message : ""
    onClicked: root.retryRequested()
    Keys.onDeletePressed: if (!root.loading) root.remove()
    function remove() {
        root.handOffFocus()
        root.deleteRequested()
    }

    Rectangle {
        id: card
        y: 10
        width: root.width
        height: 125
        radius: 16
        color: Colors.inactiveColor
        clip: true

        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 48; height: 48; radius: 24
            color: Colors.primaryColor
            TintedIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                name: root.loading ? "WeightLiftIcon" : "DescribeIcon"
                color: "white"
            }
        }

        Column {
            x: badge.x + badge.width + 15
            y: 16
            width: card.width - x - 16
            height: card.height - 32
            visible: root.loading
            Text {
                width: parent.width
                height: 40
                Accessible.ignored: true
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                font.bold: true
                color: Colors.primaryColor
            }
            ShimmerBar { width: Math.min(106, parent.width) }
            Item { width: 1; height: 10 }
            Row {
                width: parent.width
                spacing: parent.width * 0.1
                Repeater {
                    model: 3
                    ShimmerBar { width: parent.width * 0.8 / 3 }
                }
            }
            Item { width: 1; height: 12 }
            Text {
                width: parent.width
                text: "We'll notify you when done!"
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.darkerGrayText
            }
        }

        Column {
            x: badge.x + badge.width + 15
            y: 12
            width: card.width - x - 44
            spacing: 4
            visible: !root.loading
            Text {
                width: parent.width
                text: root.errorTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                font.bold: true
                color: Colors.accentRed
            }
            Text {
                width: parent.width
                text: root.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.caption2
                color: Colors.darkerGrayText
            }
            Rectangle {
                width: pill.implicitWidth + 20
                height: pill.implicitHeight + 12
                radius: height / 2
                color: "white"
                border.width: 1
                border.color: Colors.primaryColor
                Text {
                    id: pill
                    anchors.centerIn: parent
                    text: root.errorButtonLabel
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.primaryColor
                }
            }
        }
    }

    DeleteCardButton {
        visible: !root.loading
        x: root.width - width - 10
        y: 20
        accessibleName: "Remove failed workout"
        onActivated: root.remove()
    }
}
