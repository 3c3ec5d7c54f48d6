import QtQuick
import Brivo.Ui

// The cover over the steps card while steps are not available: a soft gradient with a
// white pill asking to connect the health data.
Rectangle {
    id: root

    property string text

    gradient: Gradient {
        GradientStop { position: 0.0; color: Qt.rgba(249 / 255, 247 / 255, 252 / 255, 0.9) }
        GradientStop { position: 1.0; color: Qt.rgba(202 / 255, 198 / 255, 207 / 255, 0.9) }
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(root.width - 20, pill.implicitWidth + 16)
        height: pill.implicitHeight + 16
        radius: 12
        color: "white"
        Column {
            id: pill
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 4
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 37
                height: 37
                sourceSize: Qt.size(74, 74)
                source: ImageAssets.url("HealthKitLogo")
            }
            Text {
                width: Math.min(implicitWidth, root.width - 36)
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: root.text
                wrapMode: Text.WordWrap
                font.pixelSize: Fonts.caption2
                font.weight: Font.Medium
                color: Colors.primaryColor
            }
        }
    }
}
