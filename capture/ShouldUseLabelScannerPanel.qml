import QtQuick
import Brivo.Ui

// A notice that the result has limited accuracy and that packaged foods are better read
// with the label scanner. Informational: no button, no tap.
Rectangle {
    id: panel
    implicitWidth: 358
    implicitHeight: Math.max(56, texts.implicitHeight) + 24
    color: "white"
    radius: 20
    border.width: 1
    border.color: Colors.borderColor
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Limited accuracy") + ". " + qsTr("For packaged foods, use the label scanner")

    Rectangle {
        id: badge
        objectName: "badge"
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        radius: 16
        color: Colors.inactiveColor
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize: Qt.size(40, 40)
            source: ImageAssets.url("ExclamationTriangle")
        }
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 15
        anchors.right: parent.right
        anchors.rightMargin: 35
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: qsTr("Limited accuracy")
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.headline
            font.weight: Font.DemiBold
            color: Colors.primaryColor
        }
        Text {
            width: parent.width
            text: qsTr("For packaged foods, use the label scanner")
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            color: Colors.grayedTextColor
        }
    }
}
