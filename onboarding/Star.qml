import QtQuick
import QtQuick.Shapes

// A five-pointed rating star.
Shape {
    id: star

    property color color: "#F5B700"

    implicitWidth: 28
    implicitHeight: 28
    antialiasing: true
    ShapePath {
        fillColor: star.color
        strokeColor: "transparent"
        PathPolyline {
            path: {
                const points = []
                const cx = star.width / 2, cy = star.height / 2
                const outer = Math.min(star.width, star.height) / 2, inner = outer * 0.45
                for (let i = 0; i <= 10; ++i) {
                    const r = i % 2 === 0 ? outer : inner
                    const a = -Math.PI / 2 + i * Math.PI / 5
                    points.push(Qt.point(cx + r * Math.cos(a), cy + r * Math.sin(a)))
                }
                return points
            }
        }
    }
}
