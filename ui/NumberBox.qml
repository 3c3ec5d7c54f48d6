import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// A labelled box for a whole number, written once for every page that types a figure:
// clear with an outline while it has the keyboard, grey otherwise. Away from the keyboard
// it shows `text` (the page's value, formatted); while the user types, the field keeps
// exactly what was typed, caret included, and reports each edit through `edited`. A value
// the page changes meanwhile (a revert) replaces the typed text only when it is a
// different number. Only digits can be typed, and the locale's group separator where the
// page reads grouped figures (`grouping`).
// A box without a label may show a placeholder while empty; an outlined box keeps its
// outline and clear background away from the keyboard too.
Rectangle {
    id: box

    property string label: ""
    property string placeholder: ""
    property bool outlined: false
    required property string text
    property bool focused: field.activeFocus
    property int maximumLength: 9
    // Whether the locale's group separator may be typed ("1,440").
    property bool grouping: true
    signal edited(string text)
    signal focusGained()
    // Return or Enter in the field.
    signal accepted()
    readonly property alias field: field

    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: box.focused || box.outlined ? "transparent" : Colors.inactiveColor
    border.width: box.focused || box.outlined ? 1 : 0
    border.color: Colors.primaryColor

    function takeFocus() {
        field.forceActiveFocus(Qt.MouseFocusReason)
    }
    // The field, keeping the keyboard, shows the page's value again in place of what was
    // typed (the value saved as typing ended); what is typed next starts from it.
    function showStored() {
        field.text = box.text
    }
    // The digits of a text, as a number; NaN when there are none.
    function digitsOf(t) {
        const d = String(t).replace(/[^0-9]/g, "")
        return d === "" ? NaN : Number(d)
    }
    onTextChanged: {
        if (!field.activeFocus)
            return
        if (digitsOf(box.text) !== digitsOf(field.text))
            field.text = box.text
    }

    // A tap anywhere on the box gives its field the keyboard; the field is the control.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: box.takeFocus()
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        spacing: 5
        Text {
            objectName: "label"
            Accessible.role: Accessible.StaticText; Accessible.name: text
            visible: box.label !== ""
            text: box.label
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            color: Colors.grayedTextColor
        }
        TextInput {
            id: field
            Layout.fillWidth: true
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: Colors.primaryColor
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: box.maximumLength
            validator: RegularExpressionValidator {
                regularExpression: new RegExp("[0-9" + (!box.grouping || Qt.locale().groupSeparator === "" ? "" : "\\" + Qt.locale().groupSeparator) + "]*")
            }
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: box.label !== "" ? box.label : box.placeholder !== "" ? box.placeholder : qsTr("Number")
            onTextEdited: box.edited(text)
            onAccepted: box.accepted()
            onActiveFocusChanged: {
                if (activeFocus) {
                    // From here the field holds what the user types, not the page's text.
                    text = String(text)
                    box.focusGained()
                }
                else
                    text = Qt.binding(function() { return box.text })
            }
            Component.onCompleted: text = Qt.binding(function() { return box.text })

            Text {
                objectName: "placeholder"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.text === "" && box.placeholder !== ""
                text: box.placeholder
                font: field.font
                color: Colors.grayedTextColor
                Accessible.ignored: true
            }
        }
    }
}
