import QtQuick
import Brivo.Ui

// The ellipsis button of a logged exercise's page, whose menu holds "Delete Exercise".
CircleButton {
    id: control

    signal deleteRequested()

    objectName: "menuButton"
    iconName: "Ellipsis"
    Accessible.name: "More options"
    onClicked: menu.open()

    AppMenu {
        id: menu
        objectName: "exerciseMenu"
        title: "More options"
        y: control.height + 6
        x: control.width - width
        AppMenuItem {
            objectName: "deleteExerciseItem"
            text: "Delete Exercise"
            destructive: true
            // The page goes with its exercise: the keyboard leaves the closing menu unheard
            // and lands once, where the page's end puts it.
            onTriggered: {
                menu.leave()
                control.deleteRequested()
            }
        }
    }
}
