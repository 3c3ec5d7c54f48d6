import QtQuick
import QtQuick.Controls
import Brivo.Ui

// The ellipsis button of a logged exercise's page, whose menu holds "Delete Exercise".
CircleButton {
    id: control

    signal deleteRequested()

    iconName: "Ellipsis"
    Accessible.name: "More options"
    onClicked: menu.open()

    Menu {
        id: menu
        y: control.height + 4
        x: control.width - width
        MenuItem {
            text: "Delete Exercise"
            Accessible.name: text
            contentItem: Text {
                text: "Delete Exercise"
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.accentRed
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: control.deleteRequested()
        }
    }
}
