import QtQuick
import Brivo.Activity
import Brivo.Capture
import Brivo.Food
import Brivo.Services
import Brivo.Ui

// The log-food chooser over a dimmed screen: four cards at the bottom. A card closes the
// popup and starts its way of logging a moment later; a tap elsewhere or Esc closes it.
Item {
    id: popup
    // A dialog to a screen reader, named as the "+" that opens it.
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Log food")
    required property var pathModel
    // The camera-open state the popup answers to: the composition root's own unless the
    // presenter hands in another.
    property CameraOpenStatusViewModel camera: CameraOpenStatusViewModel
    // The haptics and scheduler of the cards: none unless the presenter hands them in.
    property AppEnvironment environment: null

    readonly property LogFoodPopupModel model: popupModel

    LogFoodPopupModel {
        id: popupModel
        camera: popup.camera
        environment: popup.environment
        pathModel: popup.pathModel
        exerciseRoute: ActivityRoutes.logExerciseViewLink()
        savedFoodsRoute: FoodRoutes.savedFoodListViewLink()
        // Called off (Esc, or something else opened meanwhile): back to what opened it.
        onPendingChanged: if (!pending && !stepRunning && !popup.camera.showPopup) trap.giveBack()
        property bool stepRunning: false
        onStepTaken: {
            stepRunning = true
            popup.stepTaken()
            Qt.callLater(() => {
                stepRunning = false
                // What the card opened did not take the keyboard (it could not open): back
                // to what opened the popup.
                if (!popup.camera.showPopup)
                    trap.giveBack()
            })
        }
    }
    // The chosen card's page or sheet is there; the presenter hands it the keyboard if it
    // has not taken it, and the popup then goes.
    signal stepTaken()

    // Takes the keyboard while it shows (the first card has the focus, Tab stays on the
    // cards, Esc closes it) and gives it back once it has gone. A chosen card lets it rest
    // unheard until what the card opens takes it: the keyboard moves once, to that page,
    // with no stop at the control that opened the popup in between, and no card keeps it
    // (nor a click) while the popup fades.
    FocusTrap {
        id: trap
        active: popup.visible && popup.enabled
        onEscapePressed: popup.dismiss()
    }
    // The control that opened the popup.
    function opener() { return trap.opener() }
    // Whichever way the popup goes, the keyboard goes back to what opened it first (a card
    // chosen a moment ago is called off).
    function dismiss() {
        popupModel.cancelPending()
        trap.giveBack()
        popupModel.dismiss()
    }
    function choose(option) {
        trap.handOver()
        popupModel.choose(option)
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.44)
        // A click beside the cards closes the popup; no press reaches the page beneath.
        // Gone from sight while a chosen card's step is to come: clicks reach what lies
        // beneath (where "+" again or a page calls the step off).
        PointerBlocker {
            enabled: !popupModel.pending
            onClicked: mouse => { if (mouse.button === Qt.LeftButton) popup.dismiss() }
        }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Close")
        Accessible.onPressAction: popup.dismiss()
    }

    Grid {
        id: grid
        objectName: "popupGrid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        anchors.bottomMargin: 85
        columns: 2
        rowSpacing: 16
        columnSpacing: 0
        readonly property real cellWidth: Math.max(10, width / 2)

        Repeater {
            model: popupModel.options
            CaptureButton {
                id: card
                required property var modelData
                objectName: "popupCard_" + modelData.raw
                width: grid.cellWidth
                height: cardBody.implicitHeight
                text: modelData.title
                focusRadius: 16
                // Unseen while a chosen card's step is to come: no click or key reaches it.
                enabled: !popupModel.pending
                // A click acts without taking the keyboard first: what the card opens takes
                // it from where it is, so a reader hears one move, to what came.
                focusPolicy: Qt.TabFocus
                onClicked: popup.choose(modelData.option)
                contentItem: Item {
                    Rectangle {
                        id: cardBody
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        implicitHeight: cardColumn.implicitHeight + 32
                        radius: 16
                        color: "white"
                        border.color: Colors.borderColor
                        border.width: 1
                        scale: card.pressed ? 0.95 : 1
                        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                        Column {
                            id: cardColumn
                            anchors.centerIn: parent
                            width: parent.width - 32
                            spacing: 8
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 45
                                height: 45
                                radius: 10
                                color: Colors.inactiveColor
                                Image {
                                    anchors.fill: parent
                                    anchors.margins: 8
                                    sourceSize: Qt.size(58, 58)
                                    source: ImageAssets.url(card.modelData.icon)
                                }
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: card.modelData.title
                                elide: Text.ElideRight
                                font.family: Fonts.family
                                font.pixelSize: Fonts.callout
                                font.weight: Font.Medium
                                color: Colors.primaryColor
                            }
                        }
                    }
                }
            }
        }
    }

    // While a chosen card's step is to come, a click at any card's place reaches nothing:
    // neither a card nor what lies beneath.
    PointerBlocker {
        objectName: "cardsBlocker"
        anchors.fill: grid
        enabled: popupModel.pending
        visible: enabled
    }
}
