import QtQuick
import QtQuick.Shapes
import Brivo.Ui
import Brivo.Progress
import Brivo.Services

// The line chart of the weight entries in the chosen range, in the preferred unit; a
// level line when the range holds one entry or none. A tap on the line labels the
// entries of the tapped day near the tapped value.
Item {
    id: root

    required property var logs
    required property var filteredByDate
    required property bool metric
    property AppEnvironment environment: null

    readonly property alias model: graph

    Accessible.role: Accessible.Chart
    Accessible.name: "Weight chart"
    Accessible.description: graph.summary

    WeightGraphModel {
        id: graph
        logs: root.logs
        filteredByDate: root.filteredByDate
        metric: root.metric
        environment: root.environment
    }

    readonly property bool isLine: graph.form === WeightGraphModel.Line
    readonly property bool isLevel: graph.form === WeightGraphModel.SingleLevel
                                    || graph.form === WeightGraphModel.LatestLevel
    readonly property real inset: isLine ? 4 : 15

    Item {
        id: frame
        anchors.fill: parent
        anchors.margins: root.inset
        anchors.bottomMargin: root.inset + (graph.form === WeightGraphModel.SingleLevel ? 10 : 0)
        visible: graph.form !== WeightGraphModel.Nothing
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        // Labels of the vertical axis on the leading edge.
        readonly property real axisWidth: 58
        readonly property real axisHeight: root.isLine ? 20 : 0

        Item {
            id: plot
            objectName: "weightPlot"
            x: frame.axisWidth
            y: 6
            width: frame.width - frame.axisWidth - 6
            height: frame.height - frame.axisHeight - 6

            Repeater {
                model: graph.yTicks
                Item {
                    required property var modelData
                    y: (1 - modelData.y) * plot.height
                    width: plot.width
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: root.isLine ? "#E6E6EA" : Colors.borderColor
                    }
                    Text {
                        anchors.right: parent.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.top
                        text: modelData.label
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption2
                        color: Colors.primaryColor
                    }
                }
            }

            Repeater {
                model: graph.xTicks
                Item {
                    required property var modelData
                    x: modelData.x * plot.width
                    height: plot.height
                    Rectangle {
                        width: 1
                        height: parent.height
                        color: Colors.borderColor
                    }
                    Text {
                        anchors.horizontalCenter: parent.left
                        anchors.top: parent.bottom
                        anchors.topMargin: 4
                        text: modelData.label
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption2
                        color: Colors.primaryColor
                    }
                }
            }

            Shape {
                anchors.fill: parent
                visible: root.isLine
                ShapePath {
                    strokeColor: "#007AFF"
                    strokeWidth: 3
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    // Round joins: on a dense line, miter joins draw spikes at sharp turns.
                    joinStyle: ShapePath.RoundJoin
                    PathPolyline {
                        path: root.isLine && graph.revision >= 0 ? graph.polyline(plot.width, plot.height) : []
                    }
                }
            }

            Rectangle {
                objectName: "levelLine"
                visible: root.isLevel
                width: plot.width
                height: 2
                color: "black"
                y: (1 - (graph.levelWeight - graph.yMin) / Math.max(1, graph.yMax - graph.yMin)) * plot.height - 1
            }

            // Picking a point by touch; the weights are read out from the card's figures.
            MouseArea {
                Accessible.ignored: true
                anchors.fill: parent
                enabled: root.isLine
                onClicked: mouse => graph.tap(mouse.x / width, mouse.y / height)
            }

            Repeater {
                model: graph.labeledPoints
                ChartAnnotationView {
                    required property var modelData
                    label: "" + modelData.weight
                    bgColor: Colors.primaryColor
                    x: modelData.x * plot.width - width / 2
                    y: (1 - modelData.y) * plot.height - height - 6
                }
            }
        }
    }
}
