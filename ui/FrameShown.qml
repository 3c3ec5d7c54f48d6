import QtQuick

// Turns `shown` true once the window it sits in has put a frame on screen, and stays so:
// what a first frame does not show can wait for it, so that frame comes sooner.
Item {
    id: root
    property bool shown: false
    visible: false

    Connections {
        target: root.Window.window
        enabled: !root.shown
        ignoreUnknownSignals: true
        function onFrameSwapped() { root.shown = true }
    }
}
