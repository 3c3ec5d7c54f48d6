import QtQuick
import QtQuick.Shapes
import Brivo.Ui

// The weight-transition picture: a curve from today to the goal on a soft backdrop,
// falling for a loss and rising for a gain.
Rectangle {
    id: chart

    property bool gaining: false

    radius: 10
    color: Qt.rgba(Colors.figmaGray.r, Colors.figmaGray.g, Colors.figmaGray.b, 0.1)
    Accessible.role: Accessible.Graphic
    Accessible.name: gaining ? qsTr("Weight gain over time") : qsTr("Weight loss over time")
    Accessible.description: qsTr("From today to the goal")

    Shape {
        anchors.fill: parent
        anchors.margins: 24
        ShapePath {
            strokeColor: Colors.carbsColor
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            startX: 0
            startY: chart.gaining ? chart.height - 60 : 10
            PathCubic {
                x: chart.width - 48
                y: chart.gaining ? 10 : chart.height - 60
                control1X: (chart.width - 48) * 0.5
                control1Y: chart.gaining ? chart.height - 60 : 10
                control2X: (chart.width - 48) * 0.5
                control2Y: chart.gaining ? 10 : chart.height - 60
            }
        }
    }
    Text { x: 24; anchors.bottom: parent.bottom; anchors.bottomMargin: 10; text: qsTr("Today"); font.family: Fonts.family; font.pixelSize: Fonts.footnote; color: Colors.darkGrayTextColor }
    Text { anchors.right: parent.right; anchors.rightMargin: 24; anchors.bottom: parent.bottom; anchors.bottomMargin: 10; text: qsTr("Goal"); font.family: Fonts.family; font.pixelSize: Fonts.footnote; color: Colors.darkGrayTextColor }
}
