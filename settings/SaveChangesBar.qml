import QtQuick
import Brivo.Ui

// The edit pages' bottom bar: one wide "Save changes" button on white, with a soft
// shadow falling upwards. dimmed draws the button at 0.3 opacity (it still works).
FixedButtonBar {
    id: bar

    property string label: qsTr("Save changes")
    property bool dimmed: false
    signal activated()

    implicitHeight: 90

    TapButton {
        id: button
        objectName: "saveChangesButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.label
        focusRadius: 29
        onClicked: bar.activated()
        Rectangle {
            width: button.availableWidth
            height: 58
            radius: 29
            color: Qt.rgba(Colors.primaryColor.r, Colors.primaryColor.g, Colors.primaryColor.b, bar.dimmed ? 0.3 : 1.0)
            Text {
                anchors.centerIn: parent
                text: bar.label
                font.family: Fonts.family
                font.pixelSize: 17
                font.bold: true
                color: "white"
            }
        }
    }
}
