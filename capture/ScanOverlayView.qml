import QtQuick

// The food frame: four rounded corner brackets around a box three quarters of the width
// wide and 1.3 times as high, placed by the width alone.
Item {
    id: overlay
    implicitWidth: 390
    implicitHeight: 600

    readonly property real boxWidth: 0.75 * width
    readonly property real boxHeight: 1.3 * boxWidth
    readonly property real boxLeft: (width - boxWidth) / 2
    readonly property real boxTop: 2.5 * boxLeft

    Canvas {
        id: canvas
        // The brackets keep their coordinates even below the area's bottom edge.
        width: overlay.width
        height: Math.max(overlay.height, overlay.boxTop + overlay.boxHeight + 5)
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = 15, arm = 40
            const x0 = overlay.boxLeft, y0 = overlay.boxTop
            const x1 = x0 + overlay.boxWidth, y1 = y0 + overlay.boxHeight
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.75)
            ctx.lineWidth = 5
            ctx.lineCap = "butt"
            ctx.lineJoin = "miter"
            ctx.miterLimit = 10
            ctx.beginPath()
            const corner = (cx, cy, from, to, ax, ay, dx, bx, by, dy) => {
                ctx.moveTo(cx + r * Math.cos(from), cy + r * Math.sin(from))
                ctx.arc(cx, cy, r, from, to, false)
                ctx.moveTo(ax, ay)
                ctx.lineTo(ax + dx, ay)
                ctx.moveTo(bx, by)
                ctx.lineTo(bx, by + dy)
            }
            const deg = Math.PI / 180
            corner(x0 + r, y0 + r, 180 * deg, 270 * deg, x0 + r, y0, arm, x0, y0 + r, arm)
            corner(x1 - r, y0 + r, 270 * deg, 360 * deg, x1 - r, y0, -arm, x1, y0 + r, arm)
            corner(x0 + r, y1 - r, 90 * deg, 180 * deg, x0 + r, y1, arm, x0, y1 - r, -arm)
            corner(x1 - r, y1 - r, 0, 90 * deg, x1 - r, y1, -arm, x1, y1 - r, -arm)
            ctx.stroke()
        }
    }
}
