import QtQuick
import QtQuick.Window
import Brivo.Ui
import Brivo.Widget

// The window of one widget kind, sized as its widget family; the program sets its title
// (the widget's display name).
Window {
    id: window

    required property WidgetViewModel widget
    required property string kind

    width: kind === "small" ? 158 : 338
    height: 158
    minimumWidth: width
    minimumHeight: height
    maximumWidth: width
    maximumHeight: height
    color: Colors.widgetBackground

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: window.kind === "small" ? small : medium
    }
    Component {
        id: small
        GeneralInfoWidgetView { widget: window.widget; focus: true }
    }
    Component {
        id: medium
        DetailWidgetView { widget: window.widget; focus: true }
    }
}
