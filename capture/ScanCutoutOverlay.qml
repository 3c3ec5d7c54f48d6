import QtQuick
import Brivo.Ui

// The dimmed screen with a rounded window under a title and a white outline, shared by
// the barcode and label frames; they differ in the window's height and the title.
Item {
    id: overlay

    property real heightRatio: 0.75
    property string title

    implicitWidth: 390
    implicitHeight: 600

    // Two thirds of the narrower side, but never so tall that the title, moved 60 up,
    // leaves a wide and low window.
    readonly property real cutWidth: Math.min(Math.min(width, height) / 1.5,
                                              Math.max(0, (height - titleHeight - 10 - 120) / heightRatio))
    readonly property real cutHeight: heightRatio * cutWidth
    readonly property real titleHeight: titleText.implicitHeight
    // The column of title, spacer and window, centred and moved 60 points up.
    readonly property real columnTop: (height - (titleHeight + 10 + cutHeight)) / 2 - 60
    readonly property real cutTop: columnTop + titleHeight + 10
    readonly property real cutLeft: (width - cutWidth) / 2

    Canvas {
        id: dimming
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: overlay
            function onCutTopChanged() { dimming.requestPaint() }
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = Qt.rgba(0, 0, 0, 0.5)
            ctx.fillRect(0, 0, width, height)
            ctx.globalCompositeOperation = "destination-out"
            ctx.fillStyle = "black"
            ctx.beginPath()
            ctx.roundedRect(overlay.cutLeft, overlay.cutTop, overlay.cutWidth, overlay.cutHeight, 20, 20)
            ctx.fill()
        }
    }

    Text {
        id: titleText
        anchors.horizontalCenter: parent.horizontalCenter
        y: overlay.columnTop
        text: qsTr(overlay.title)
        color: "white"
        font.family: Fonts.family
        font.pixelSize: Fonts.headline
    }

    // The outline sits over the window: both are centred, the outline moved 45 up, the
    // window 60 up below its title.
    Rectangle {
        x: overlay.cutLeft
        y: overlay.cutTop
        width: overlay.cutWidth
        height: overlay.cutHeight
        radius: 20
        color: "transparent"
        border.color: "white"
        border.width: 4
    }
}
