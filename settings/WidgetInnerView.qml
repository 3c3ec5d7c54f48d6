import QtQuick
import Brivo.Ui

// One step of the add-widget instructions: its number and text beside an illustration.
// The illustration is drawn at the step's right edge; on a narrow window it is drawn
// smaller, so the text beside it never runs into it.
Rectangle {
    id: root

    required property int index
    required property string detail
    required property string imageName

    // The pictures are 343 by 160 and drawn in their right 167 points.
    readonly property real artScale: Math.min(1, width * 0.45 / 167)
    readonly property real artLeft: width - 167 * artScale

    implicitWidth: 311
    implicitHeight: 160
    radius: 22
    color: Colors.backgroundColor
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: (root.index + 1) + ". " + root.detail

    Image {
        objectName: "stepPicture"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 343 * root.artScale
        height: 160 * root.artScale
        source: ImageAssets.url(root.imageName)
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(width * 2, height * 2)
        smooth: true
    }

    Item {
        objectName: "stepText"
        x: 16
        y: 16
        width: Math.min(175, root.artLeft - 12 - x)
        height: parent.height - 32
        Text {
            id: number
            text: root.index + 1
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
            color: Colors.primaryColor
        }
        // A long text on a narrow step is set smaller rather than running out of the step.
        Text {
            objectName: "stepDetail"
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(implicitHeight, parent.height - number.height - 4)
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: Fonts.caption2
            verticalAlignment: Text.AlignBottom
            text: root.detail
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
            color: Colors.primaryColor
        }
    }
}
