import QtQuick
import Brivo.Ui

// The header of a pushed page: a round back button at the leading edge and the title
// centred over the full width. The back button runs the page's dismiss action.
Rectangle {
    id: root

    required property string title
    property var dismissAction: null

    implicitWidth: 390
    implicitHeight: 60
    color: "white"

    function dismiss() {
        if (typeof root.dismissAction === "function")
            root.dismissAction()
    }

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.title
        font.family: Fonts.family
        font.pixelSize: Fonts.title3
        font.bold: true
        color: "black"
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }

    TapButton {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Back")
        focusRadius: 20
        onClicked: root.dismiss()

        Rectangle {
            width: 40
            height: 40
            radius: 20
            color: Colors.borderColor
            ArrowLeftIcon {
                anchors.centerIn: parent
                color: "black"
            }
        }
    }
}
