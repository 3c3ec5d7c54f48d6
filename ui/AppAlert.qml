import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui

// An alert in the app's own look: a rounded card over a dimmed screen with a title, a
// message and one or two buttons. Esc or a tap outside closes it as its cancel button.
Popup {
    id: alert
    property string title
    property string message
    property string cancelText
    property string confirmText
    signal cancelled()
    signal confirmed()

    anchors.centerIn: Overlay.overlay
    width: Math.min(300, (parent ? parent.width : 300) - 48)
    modal: true
    // The buttons take the keyboard through the trap below, in an active window only: the
    // popup itself takes none as it opens, which in a window not active yet (an alert at
    // the start) a screen reader would hear as the alert's dialog before the window is.
    focus: false
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: if (!confirming) alert.cancelled()
    property bool confirming: false
    // What a screen reader meets as the alert: its title as name, its message as
    // description.
    readonly property Item alertItem: column
    onOpened: confirming = false
    // The keyboard goes back to what had it before the alert goes, so it never passes
    // through the bare window on the way. A confirmed alert lets the keyboard rest, unheard,
    // while its answer runs: what the answer opens (another alert saying it failed) takes
    // it from there, so it moves once, to that; if nothing has by the next turn of the
    // event loop, it goes back.
    function answer(confirm) {
        if (confirm)
            trap.handOver()
        else
            trap.giveBack()
        confirming = confirm
        close()
        if (confirm) {
            confirmed()
            Qt.callLater(() => trap.giveBack())
        }
    }

    Overlay.modal: Rectangle { color: "#66000000" }
    background: Rectangle { radius: 18; color: "white" }

    contentItem: Item {
        id: content
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        // The dialog a screen reader meets around the alert is named by its title, as the
        // alert is.
        Binding {
            target: content.parent
            when: content.parent !== null
            property: "Accessible.name"
            value: alert.title
        }

        // The keyboard starts on the cancel button (Enter never confirms what it has not read)
        // and stays on the buttons until the alert closes, whatever the page behind it does;
        // then it goes back to what had it before.
        FocusTrap {
            id: trap
            active: alert.visible
            onEscapePressed: alert.answer(false)
        }
        // Opened before a screen reader could hear it (as the window first shows), it is
        // told once the reader is there, before the button.
        ReaderAlert { alert: column; shown: alert.visible }

        Column {
            id: column
            width: parent.width
            spacing: 16
            Accessible.role: Accessible.AlertMessage
            Accessible.name: alert.title
            Accessible.description: alert.message
            Text {
                width: parent.width
                text: alert.title
                textFormat: Text.PlainText
                font.family: Fonts.family
                font.pixelSize: 18
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                text: alert.message
                textFormat: Text.PlainText
                font.family: Fonts.family
                font.pixelSize: 15
                color: "#6D6D6D"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Row {
                width: parent.width
                spacing: 10
                Repeater {
                    id: buttons
                    model: alert.confirmText.length > 0 ? [alert.cancelText, alert.confirmText] : [alert.cancelText]
                    Button {
                        id: alertButton
                        required property string modelData
                        required property int index
                        readonly property bool primary: index === 1
                        width: (parent.width - (alert.confirmText.length > 0 ? 10 : 0)) / (alert.confirmText.length > 0 ? 2 : 1)
                        height: 44
                        text: modelData
                        Accessible.name: modelData
                        font.family: Fonts.family
                        font.pixelSize: 16
                        contentItem: Text {
                            text: parent.text
                            font: parent.font
                            color: parent.primary ? "white" : "black"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            radius: 22
                            color: parent.primary ? "#1C1C1E" : "#F1F1F3"
                            FocusRing { shown: alertButton.activeFocus; radius: 25 }
                        }
                        onClicked: alert.answer(primary)
                    }
                }
            }
        }
    }
}
