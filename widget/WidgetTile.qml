import QtQuick
import Brivo.Ui

// A shortcut tile of the medium widget ("Scan Food", "Barcode"): an icon on a light circle
// over its caption, on a white rounded card. `link` is opened on a click, Enter or Space;
// a tile of the skeleton has none and does nothing.
Rectangle {
    id: root

    required property string caption
    required property string icon
    required property real iconWidth
    required property real iconHeight
    required property real shadowRadius
    property url link
    property int captionSize: Fonts.caption
    signal activated(url link)

    radius: 12
    color: "white"
    border.width: root.shadowRadius
    border.color: Qt.rgba(0, 0, 0, 0.1)
    activeFocusOnTab: root.link.toString() !== ""
    Accessible.role: root.link.toString() !== "" ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.caption
    Accessible.onPressAction: root.activate()
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: root.activate()

    function activate() {
        if (root.link.toString() !== "")
            root.activated(root.link)
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.link.toString() !== ""
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
        Accessible.ignored: true
    }

    Column {
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(root.iconWidth, root.iconHeight) + 16
            height: width
            radius: width / 2
            color: Colors.lightBorder
            Image {
                anchors.centerIn: parent
                width: root.iconWidth
                height: root.iconHeight
                source: ImageAssets.url(root.icon)
                sourceSize: Qt.size(width * 2, height * 2)
                Accessible.ignored: true
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.caption
            font.family: Fonts.family
            font.pixelSize: root.captionSize
            font.weight: Font.Medium
            color: "black"
        }
    }

    FocusRing {}
}
