import QtQuick
import Brivo.Ui
import Brivo.Food

// One saved food: its photo (when it has one), name and the time of day it was saved, a
// plus button that logs it and a pencil that opens it for editing. A tap elsewhere on the
// row logs it too. Swiping the row to the left shows the delete button; a full swipe, or
// the Delete key, deletes at once.
// A scope: when the list makes this row its current one (the row before it was deleted),
// the control inside that the keyboard was handed to keeps it, not the row as a whole.
FocusScope {
    id: row
    required property string name
    required property string timeText
    required property bool hasImage
    required property url photoSource

    signal logFood()
    signal editFood()
    signal deleteFood()

    property real imageOpacity: 0
    // What a screen reader is told of the row's controls besides what they do themselves.
    readonly property string deleteHint: "Delete removes it from the saved list."
    readonly property real revealWidth: 72

    implicitWidth: 374
    implicitHeight: 84
    clip: true

    // Behind the row: the delete action.
    FoodButton {
        id: deleteButton
        objectName: "deleteButton"
        Accessible.name: "Delete " + row.name
        visible: content.x < 0
        anchors.right: parent.right
        width: Math.max(row.revealWidth, -content.x)
        height: parent.height
        ringMargin: 3
        ringRadius: 4
        onClicked: row.deleteFood()
        Rectangle {
            width: deleteButton.width
            height: deleteButton.height
            color: "black"
            Image {
                anchors.centerIn: parent
                source: ImageAssets.url("DeleteSavedFoodIcon")
                sourceSize: Qt.size(24, 24)
            }
        }
    }

    // The swipe: a handler of the row, not of its button, so that a click anywhere on the
    // row stays the button's (a handler inside the button would take the press it needs)
    // while a drag to the left still takes over from it.
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real startX: 0
        onActiveChanged: {
            if (active) {
                startX = content.x
                return
            }
            if (-content.x > row.width * 0.6)
                row.deleteFood()
            else
                content.x = -content.x > row.revealWidth / 2 ? -row.revealWidth : 0
        }
        onTranslationChanged: if (active) content.x = Math.min(0, startX + translation.x)
    }

    FoodButton {
        id: content
        objectName: "rowButton"
        // The row is read as the food itself (its "+" is the one read as "Log …"), so no
        // two stops of the row share a name.
        Accessible.name: row.name !== "" ? row.name : "Unnamed food"
        Accessible.description: "Saved at " + row.timeText + ". " + row.deleteHint
        width: row.width
        height: row.height
        // The row clips what slides under it, so the ring stays inside.
        ringMargin: 3
        ringRadius: 12
        onClicked: {
            if (content.x < 0)
                content.x = 0
            else
                row.logFood()
        }
        Keys.onDeletePressed: row.deleteFood()
        Behavior on x {
            enabled: !drag.active
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }


        Rectangle {
            width: content.width
            height: content.height
            color: "white"

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                width: parent.width - 16
                spacing: 0

                Rectangle {
                    objectName: "photoSquare"
                    visible: row.hasImage
                    width: 64
                    height: 64
                    radius: 16
                    color: Colors.addSavedFoodBg
                    opacity: row.imageOpacity
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    Image {
                        id: photo
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        source: row.hasImage ? row.photoSource : ""
                        onStatusChanged: if (status === Image.Ready) row.imageOpacity = 1
                    }
                    // Rounds the photo's corners: a white frame whose inner edge has the
                    // square's radius (the row is white).
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -16
                        radius: 32
                        color: "transparent"
                        border.width: 16
                        border.color: "white"
                    }
                }
                Item { width: 15; height: 1 }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (row.hasImage ? 64 : 0) - 15 - buttons.width - 32
                    spacing: 4
                    Text {
                        objectName: "nameText"
                        width: parent.width
                        topPadding: 4
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Fonts.family
                        font.pixelSize: Fonts.subheadline
                        font.bold: true
                        color: Colors.primaryColor
                    }
                    Rectangle {
                        width: timeLabel.implicitWidth + 16
                        height: timeLabel.implicitHeight + 8
                        radius: height / 2
                        color: Colors.addSavedFoodBg
                        Text {
                            id: timeLabel
                            objectName: "timeText"
                            anchors.centerIn: parent
                            text: row.timeText
                            font.family: Fonts.family
                            font.pixelSize: Fonts.caption2
                            color: Colors.primaryColor
                        }
                    }
                }
                Item { width: 32; height: 1 }
                Row {
                    id: buttons
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: [
                            { symbol: "SymbolPlus", label: "Log ", action: "log" },
                            { symbol: "SymbolPencil", label: "Edit ", action: "edit" }
                        ]
                        delegate: FoodButton {
                            required property var modelData
                            objectName: modelData.action + "Button"
                            Accessible.name: modelData.label + (row.name !== "" ? row.name : "unnamed food")
                            Accessible.description: row.deleteHint
                            width: 40
                            height: 40
                            ringRadius: 22
                            onClicked: modelData.action === "log" ? row.logFood() : row.editFood()
                            Keys.onDeletePressed: row.deleteFood()
                            Rectangle {
                                width: 40
                                height: 40
                                radius: 20
                                color: Colors.addSavedFoodBg
                                Image {
                                    anchors.centerIn: parent
                                    source: ImageAssets.url(modelData.symbol)
                                    sourceSize: Qt.size(18, 18)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Behavior on imageOpacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
}
