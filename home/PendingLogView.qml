import QtQuick
import Brivo.Backend
import Brivo.Home
import Brivo.Ui

// The card of a food in analysis: its photo with a progress ring, the current progress
// message over placeholder bars; once failed, the failure's texts and recovery label. A
// failed card is one button (onRetry) with a delete control in its corner (onDelete).
HomeCardButton {
    id: root
    objectName: "pendingFoodCard"

    required property string itemId
    required property bool hasImage
    required property bool loading
    required property string message
    required property int progress
    required property string errorTitle
    required property string errorMessage
    required property string errorButtonLabel
    property PendingLogsViewModel pendingLogs: null
    // The photo fades in once per card.
    property real imageOpacity: 0

    signal retryRequested()
    signal deleteRequested()

    enabled: !loading
    implicitHeight: 135
    // While analysed the name stays put, so a reader is not told of every step: the figure
    // and the message are there when asked, the figure in tens, so the bus does not carry a
    // change for every percent. The start and the end are said by the app.
    Accessible.name: loading ? "Analysing food" : errorTitle + ". " + errorMessage + ". " + errorButtonLabel
    Accessible.description: loading ? Math.floor(progress / 10) * 10 + "%" + (message !== "" ? ", " + message : "") : ""
    onClicked: root.retryRequested()
    Keys.onDeletePressed: if (!root.loading) root.remove()
    function remove() {
        root.handOffFocus()
        root.deleteRequested()
    }

    Component.onCompleted: if (hasImage) fadeIn.start()
    onHasImageChanged: if (hasImage && imageOpacity === 0) fadeIn.start()
    NumberAnimation { id: fadeIn; target: root; property: "imageOpacity"; to: 1; duration: 200; easing.type: Easing.OutQuad }

    Rectangle {
        id: card
        y: 10
        width: root.width
        height: 125
        radius: 16
        color: Colors.inactiveColor
        clip: true

        Item {
            id: photo
            visible: root.hasImage
            width: root.hasImage ? 125 : 0
            height: 125
            opacity: root.imageOpacity
            PendingPhoto {
                anchors.fill: parent
                pendingLogs: root.pendingLogs
                itemId: root.itemId
            }
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: 0.5
                visible: root.loading
            }
            PhotoProgressIndicator {
                anchors.centerIn: parent
                width: 60; height: 60
                visible: root.loading
                progress: root.progress / 100
                thickness: 5
                color: "white"
            }
            Text {
                anchors.centerIn: parent
                visible: root.loading
                // Read as the card's description, not as a name that changes every step.
                Accessible.ignored: true
                text: root.progress + "%"
                color: "white"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.weight: Font.DemiBold
            }
        }

        Column {
            x: photo.width + 15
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
            x: photo.width + 15
            y: 12
            width: card.width - x - 44
            height: card.height - 24
            spacing: 4
            visible: !root.loading
            // A title too long for one line at the card's width (a narrow window) goes on
            // to a second, and the message gives up a line to it, so the title reads whole.
            Text {
                id: failureTitle
                objectName: "failureTitle"
                width: parent.width
                text: root.errorTitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                font.bold: true
                color: Colors.accentRed
            }
            Text {
                objectName: "failureMessage"
                width: parent.width
                text: root.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: failureTitle.lineCount > 1 ? 2 : 3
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
        accessibleName: "Remove failed food"
        onActivated: root.remove()
    }
}
