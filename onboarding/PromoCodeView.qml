import QtQuick
import QtQuick.Controls
import Brivo.Ui

// The referral code: one field with a floating label, always in capitals. The page
// may be left empty.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Do you have a referral code?")
    Accessible.description: qsTr("You can skip this step.")

    required property string promoCode
    signal promoCodeEdited(string value)

    Column {
        id: head
        width: parent.width
        spacing: 8
        Text { width: parent.width; wrapMode: Text.WordWrap; text: qsTr("Do you have a referral code?"); font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
        Item { width: 1; height: 7 }
        Text { text: qsTr("You can skip this step."); font.family: Fonts.family; font.pixelSize: Fonts.body; Accessible.role: Accessible.StaticText; Accessible.name: text }
    }

    Rectangle {
        id: box
        readonly property bool focused: field.activeFocus
        anchors.top: head.bottom
        anchors.topMargin: Math.max(16, (page.height - head.height - height) / 2)
        width: parent.width
        height: 74
        radius: 10
        color: focused ? "transparent" : Colors.inactiveColor
        border.width: focused ? 1 : 0
        border.color: Colors.primaryColor

        TapHandler { onTapped: field.forceActiveFocus() }

        Text {
            x: 15
            y: 10 + (!box.focused && page.promoCode === "" ? 14 : 0)
            text: qsTr("Referral Code")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            color: Colors.grayedTextColor
            font.family: Fonts.family; font.pixelSize: Fonts.subheadline
            Behavior on y { NumberAnimation { duration: 90; easing.type: Easing.OutQuad } }
        }
        TextField {
            id: field
            x: 15
            y: 30
            width: parent.width - 30
            background: null
            padding: 0
            font.family: Fonts.family; font.pixelSize: Fonts.body
            font.capitalization: Font.AllUppercase
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
            Accessible.name: qsTr("Referral Code")
            // The field keeps what is typed, in capitals, with the caret where the user
            // put it; the page's code fills it only while the field is not being edited.
            onTextEdited: {
                const upper = text.toUpperCase()
                if (upper !== text) {
                    const caret = cursorPosition
                    text = upper
                    cursorPosition = caret
                }
                page.promoCodeEdited(text)
            }
            onActiveFocusChanged: text = activeFocus ? String(text) : Qt.binding(() => page.promoCode)
            Component.onCompleted: text = Qt.binding(() => page.promoCode)
        }
    }
}
