import QtQuick

// The ring around a control that has the keyboard focus; place it inside the control.
Rectangle {
    property bool shown: parent ? parent.activeFocus : false
    anchors.fill: parent
    anchors.margins: -3
    radius: 10
    color: "transparent"
    border.width: 2
    border.color: "#3B82F6"
    visible: shown
    z: 100
}
