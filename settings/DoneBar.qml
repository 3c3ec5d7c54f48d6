import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// The bottom bar with a black "Done" button and, when asked for, a "Revert" button.
FixedButtonBar {
    id: bar

    property bool showRevert: false
    signal done()
    signal revert()
    // A button of the bar has the keyboard focus (reached with Tab).
    readonly property bool hasFocus: revertButton.activeFocus || doneButton.activeFocus

    implicitHeight: 75

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 16

        TapButton {
            id: revertButton
            objectName: "revertButton"
            visible: bar.showRevert
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("Revert")
            focusRadius: 25
            // A click leaves the keyboard with the field being edited.
            focusPolicy: Qt.TabFocus
            onClicked: bar.revert()
            Rectangle {
                width: revertButton.availableWidth
                height: 50
                radius: 25
                color: "white"
                border.width: 1
                border.color: "black"
                Text {
                    anchors.centerIn: parent
                    text: qsTr("Revert")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    color: Colors.primaryColor
                }
            }
        }

        TapButton {
            id: doneButton
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("Done")
            focusRadius: 25
            focusPolicy: Qt.TabFocus
            onClicked: bar.done()
            Rectangle {
                width: doneButton.availableWidth
                height: 50
                radius: 25
                color: "black"
                Text {
                    anchors.centerIn: parent
                    text: qsTr("Done")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    color: "white"
                }
            }
        }
    }
}
