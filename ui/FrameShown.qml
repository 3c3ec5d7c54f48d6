import QtQuick

// Turns `shown` true once the window it sits in has put a frame on screen, and stays so:
// what a first frame does not show can wait for it, so that frame comes sooner. The flag
// turns on from the event loop, not inside the frame's own signal, so that everything
// else waiting for the frame (the window being presented, a start-up measurement) goes
// first.
Item {
    id: root
    property bool shown: false
    visible: false

    function show() { shown = true }

    Connections {
        target: root.Window.window
        enabled: !root.shown
        ignoreUnknownSignals: true
        function onFrameSwapped() { Qt.callLater(root.show) }
    }
}
