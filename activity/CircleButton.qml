import QtQuick
import Brivo.Ui

// A 48-point round button in "BorderColor" with an icon: the pages' back and menu buttons.
PressScaleButton {
    id: control

    property string iconName: "ArrowLeft"
    property int iconSize: 20

    implicitWidth: 48
    implicitHeight: 48

    Rectangle {
        width: control.width
        height: control.height
        radius: width / 2
        color: Colors.borderColor
        Image {
            anchors.centerIn: parent
            width: control.iconSize
            height: control.iconSize
            sourceSize: Qt.size(control.iconSize * 2, control.iconSize * 2)
            source: ImageAssets.url(control.iconName)
        }
    }
    ringRadius: control.width / 2 + 3
}
