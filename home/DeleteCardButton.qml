import QtQuick
import QtQuick.Controls
import Brivo.Ui

// The small round delete control over a failed card's corner; it takes its own taps. A
// click does not take the keyboard focus: the card goes, and the page stays where it is.
AbstractButton {
    id: control

    required property string accessibleName
    signal activated()

    width: 30
    height: 30
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName
    onClicked: control.activated()

    background: Rectangle {
        radius: 15
        color: "white"
        FocusRing { shown: control.activeFocus; radius: 18 }
    }
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: 20; height: 20
            sourceSize: Qt.size(40, 40)
            source: ImageAssets.url("Xmark")
        }
    }
}
