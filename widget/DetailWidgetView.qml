import QtQuick
import Brivo.Ui
import Brivo.Widget

// The medium widget: the set-up notice, the calories card with the two shortcut tiles
// ("Scan Food" and "Barcode" open the camera in that mode; the card opens the app), or
// the neutral skeleton.
Rectangle {
    id: root

    required property WidgetViewModel widget

    implicitWidth: 338
    implicitHeight: 158
    color: Colors.widgetBackground

    Text {
        anchors.centerIn: parent
        width: 250
        visible: root.widget.state === "notOnboarded"
        text: qsTr("In order to use this widget, you must first set up your account!")
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: Fonts.family
        font.pixelSize: Fonts.body
        color: Colors.accentColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Only the state shown is built, and the figures' view (with the ring) is loaded only
    // once there are figures: the skeleton comes first and draws sooner without it.
    Loader {
        anchors.fill: parent
        active: root.widget.state === "active"
        Component.onCompleted: setSource("DetailWidgetDataView.qml", { widget: root.widget })
    }

    Loader {
        anchors.fill: parent
        active: root.widget.state === "placeholder"
        sourceComponent: DetailInfoWidgetPlaceholderView {}
    }
}
