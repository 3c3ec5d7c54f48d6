import QtQuick
import Brivo.Ui
import Brivo.Widget

// The small widget: the set-up notice, today's calories left with the "Log your food"
// pill (the whole widget opens the log-food popup), or the neutral skeleton.
Rectangle {
    id: root

    required property WidgetViewModel widget

    implicitWidth: 158
    implicitHeight: 158
    color: root.widget.state === "active" ? "white" : Colors.widgetBackground

    Text {
        anchors.fill: parent
        anchors.margins: 16
        visible: root.widget.state === "notOnboarded"
        text: qsTr("In order to use this widget, you must first set up your account!")
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Fonts.family
        font.pixelSize: Fonts.footnote
        color: Colors.accentColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Only the state shown is built, and the figures' view is loaded only once there are
    // figures: the skeleton comes first and draws sooner without it.
    Loader {
        anchors.fill: parent
        active: root.widget.state === "active"
        Component.onCompleted: setSource("GeneralInfoWidgetDataView.qml", { widget: root.widget })
    }

    Loader {
        anchors.fill: parent
        active: root.widget.state === "placeholder"
        sourceComponent: GeneralInfoPlaceholder {}
    }
}
