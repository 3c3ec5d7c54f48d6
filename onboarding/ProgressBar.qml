import QtQuick
import Brivo.Ui

// The thin bar of the onboarding header: a faint track and a fill from the leading edge
// for `progress` (0 empty, 1 or more full), easing to each new value.
Item {
    id: root

    required property real progress

    implicitHeight: 3
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Progress")
    // The figure a screen reader reads of it: how much of the questionnaire is done, in
    // percent.
    readonly property int value: Math.round(Math.min(1, Math.max(0, root.progress)) * 100)
    readonly property int minimumValue: 0
    readonly property int maximumValue: 100

    Rectangle {
        anchors.fill: parent
        color: Colors.primaryColor
        opacity: 0.09
    }
    Rectangle {
        height: parent.height
        width: Math.min(root.width, root.width * Math.max(0, root.progress))
        color: Colors.primaryColor
        Behavior on width { NumberAnimation { duration: 175; easing.type: Easing.OutCubic } }
    }
}
