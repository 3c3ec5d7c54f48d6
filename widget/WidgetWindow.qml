import QtQuick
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

    // Only the view of this kind is loaded: the other one and what it imports would only
    // hold up the first frame.
    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(window.kind === "small" ? "GeneralInfoWidgetView.qml" : "DetailWidgetView.qml",
                                         { widget: window.widget, focus: true })
    }
}
