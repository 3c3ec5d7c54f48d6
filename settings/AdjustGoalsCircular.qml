import QtQuick
import Brivo.Ui

// The 60-point half ring of a goal row with the goal's icon in its middle.
Item {
    id: root
    required property color color
    required property string imageName
    property real thickness: 6

    implicitWidth: 60
    implicitHeight: 60

    CircularProgressView {
        anchors.centerIn: parent
        width: 60 - root.thickness
        height: width
        progress: 0.5
        thickness: root.thickness
        color: root.color
    }
    Rectangle {
        anchors.centerIn: parent
        width: 25
        height: 25
        radius: 12.5
        color: Colors.inactiveColor
    }
    Image {
        anchors.centerIn: parent
        width: 15
        height: 15
        source: ImageAssets.url(root.imageName)
        sourceSize: Qt.size(30, 30)
        smooth: true
    }
}
