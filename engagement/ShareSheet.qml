import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Brivo.Ui
import Brivo.Platform
import Brivo.Engagement

// The sheet that shares one logged meal as an image card: a preview of the card and a
// row of the share targets that work here. A target gets the card drawn at 800 by 1500
// pixels; the sheet closes once the share has worked (its presenter shows what happened)
// and stays open with the reason when it has not. "Other" first asks where to save the
// card, in the desktop's own chooser where there is one.
Rectangle {
    id: sheet
    // The meal: name, image, calories, carbs, protein, fat, quantity, healthScore.
    required property var foodPreview
    property ShareDesktop desktop: ShareDesktop
    readonly property ShareSheetViewModel viewModel: vm

    signal dismissed()
    // A share went through; message says what happened ("Copied", "Saved to <file>"), or
    // is empty where another app takes over.
    signal shared(string message)

    implicitWidth: 390
    implicitHeight: 844
    color: "white"
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: "Share"

    // Esc is the sheet's own while it shows, not the page stack's back key.
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Escape }
    Keys.onEscapePressed: sheet.dismissed()

    ShareSheetViewModel {
        id: vm
        preview: sheet.foodPreview
        desktop: sheet.desktop
        onShared: (platformId, message) => sheet.shared(message)
        onCloseRequested: sheet.dismissed()
        onFileRequested: (suggestedName, folder) => {
            saveDialog.currentFolder = folder
            saveDialog.fileName = suggestedName
            saveDialog.choose()
        }
    }

    FileChooser {
        id: saveDialog
        objectName: "saveDialog"
        title: "Save the meal card"
        saveMode: true
        acceptLabel: "Save"
        nameFilters: ["*.png"]
        filterLabel: "PNG picture"
        defaultSuffix: "png"
        desktopChooser: sheet.desktop ? sheet.desktop.fileChooser : null
        onAccepted: vm.saveTo(selectedFile)
        onRejected: vm.cancelSave()
    }
    Component.onCompleted: vm.loadPlatforms()
    onVisibleChanged: if (visible) vm.loadPlatforms()

    // A card being drawn for a share: the picture comes with the next frame.
    property bool rendering: false

    function shareOn(platformId) {
        Haptics.impact(Haptics.Light)
        sheet.rendering = true
        const started = renderedCard.grabToImage(function(result) {
            sheet.rendering = false
            vm.share(platformId, result.image)
        }, Qt.size(ShareSheetViewModel.CardWidth, ShareSheetViewModel.CardHeight))
        if (!started) {
            sheet.rendering = false
            vm.renderFailed()
        }
    }

    // The card as it is shared, at 400 by 750 points: never seen on screen (a grab draws
    // the item's own tree, without this holder's opacity).
    Item {
        width: 0
        height: 0
        clip: true
        opacity: 0
        Rectangle {
            id: renderedCard
            objectName: "renderedCard"
            width: 400
            height: 750
            color: "white"
            MealCard {
                objectName: "sharedCard"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                model: vm
                photoHeight: 350
                photoAsynchronous: false
                photo: previewCard.photoReady ? vm.photoUrl : ""
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 8

        Item {
            width: parent.width
            height: 44
            T.AbstractButton {
                id: closeButton
                objectName: "closeButton"
                x: 16
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Close"
                onClicked: sheet.dismissed()
                background: Rectangle {
                    radius: width / 2
                    color: Colors.borderColor
                }
                contentItem: Text {
                    text: "\u2715"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 15
                    font.bold: true
                    color: "black"
                }
                FocusRing { radius: width / 2 + 3 }
            }
            Text {
                anchors.centerIn: parent
                text: "Share"
                font.family: Fonts.family
                font.pixelSize: Fonts.title3
                font.bold: true
                color: "black"
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.dividerColor
        }

        Flickable {
            id: scroller
            width: parent.width
            // Everything else of the column: top margin, header, divider, four gaps and a bottom margin.
            height: Math.max(0, sheet.height - 16 - 44 - 1 - 32 - 16 - targets.height - notes.height)
            contentHeight: previewCard.height + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            MealCard {
                id: previewCard
                objectName: "previewCard"
                x: 16
                y: 8
                width: scroller.width - 32
                model: vm
                photo: vm.photoUrl
            }
        }

        Row {
            id: targets
            objectName: "targetRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: vm.platforms
                ShareablePlatformView {
                    required property var modelData
                    platform: modelData
                    onClicked: sheet.shareOn(modelData.id)
                }
            }
        }

        Column {
            id: notes
            width: parent.width - 32
            x: 16
            spacing: 2
            Text {
                objectName: "message"
                Accessible.role: Accessible.Notification; Accessible.name: text
                width: parent.width
                visible: text.length > 0
                text: vm.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: Colors.primaryColor
            }
            Repeater {
                model: vm.unavailable
                Text {
                    required property string modelData
                    width: notes.width
                    text: modelData
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.grayedTextColor
                }
            }
        }
    }
}
