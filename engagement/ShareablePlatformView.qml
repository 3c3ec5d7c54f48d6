import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// One share target as a button: its icon over its name.
T.AbstractButton {
    id: control
    required property var platform

    objectName: "share_" + platform.id
    Accessible.role: Accessible.Button
    Accessible.name: "Share to " + platform.name
    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    leftPadding: 10
    rightPadding: 10
    implicitWidth: column.implicitWidth + leftPadding + rightPadding
    implicitHeight: column.implicitHeight


    contentItem: Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        Column {
            id: column
            spacing: 6
            anchors.horizontalCenter: parent.horizontalCenter
            scale: control.pressed ? 0.95 : 1.0
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 50
                height: 50
                source: ImageAssets.url(control.platform.icon)
                sourceSize: Qt.size(100, 100)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: control.platform.name
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: "black"
            }
        }
    }
    FocusRing {}
}
