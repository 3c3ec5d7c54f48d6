import QtQuick
import Brivo.Ui

// The round back button of the edit pages: a 48-point circle of light frosted grey with
// a black back arrow.
FoodButton {
    id: button
    Accessible.name: "Back"
    ringRadius: 27
    width: 48
    height: 48

    Rectangle {
        width: 48
        height: 48
        radius: 24
        color: Qt.rgba(0.93, 0.93, 0.95, 0.9)
        Image {
            anchors.centerIn: parent
            source: ImageAssets.url("BackArrowBlack")
            sourceSize: Qt.size(22, 22)
        }
    }
}
