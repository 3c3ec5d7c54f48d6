import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// A labelled number box: clear with an outline while it has the keyboard, grey
// otherwise. It shows `text` until the user types; typed text goes to `edited`.
Rectangle {
    id: box

    required property string label
    required property string text
    property bool focused: field.activeFocus
    signal edited(string text)
    signal focusGained()
    readonly property alias field: field

    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: box.focused ? "transparent" : Colors.inactiveColor
    border.width: box.focused ? 1 : 0
    border.color: Colors.primaryColor

    function takeFocus() {
        field.forceActiveFocus()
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
            text: box.label
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            color: Colors.grayedTextColor
        }
        TextInput {
            id: field
            Layout.fillWidth: true
            text: box.text
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: "black"
            inputMethodHints: Qt.ImhDigitsOnly
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: box.label !== "" ? box.label : qsTr("Number")
            onTextEdited: box.edited(text)
            onActiveFocusChanged: {
                if (activeFocus)
                    box.focusGained()
                else
                    text = Qt.binding(function() { return box.text })
            }
        }
    }
}
