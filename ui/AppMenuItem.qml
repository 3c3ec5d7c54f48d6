import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui

// One entry of an AppMenu: its text in the app's font, in the destructive red when it
// deletes something, on a rounded highlight while pointed at or focused.
MenuItem {
    id: item

    property bool destructive: false

    // The pointer picks an entry only once it has moved in the open menu (see AppMenu).
    hoverEnabled: menu && menu.pointerMoved !== undefined ? menu.pointerMoved : true

    Accessible.name: text
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    contentItem: Text {
        text: item.text
        verticalAlignment: Text.AlignVCenter
        font.family: Fonts.family
        font.pixelSize: Fonts.body
        font.weight: Font.Medium
        color: item.destructive ? Colors.accentRed : Colors.primaryColor
    }
    background: Rectangle {
        radius: 10
        color: !(item.highlighted || item.down || (item.activeFocus && InputMode.keyboard)) ? "transparent"
             : item.destructive ? Qt.rgba(0.9, 0.2, 0.2, 0.1) : Colors.inactiveColor
        // Inside the entry: the menu's panel leaves little room around it.
        FocusRing { shown: item.activeFocus; anchors.margins: 1; radius: 9 }
    }
}
