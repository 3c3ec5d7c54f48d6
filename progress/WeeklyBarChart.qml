import QtQuick
import Brivo.Ui
import Brivo.Progress

// The week's stacked bars: fat at the bottom, carbohydrates, then protein with rounded
// top corners; the picked day carries its calories in a bubble. A tap anywhere in a
// day's column picks it (or clears it when it was picked).
Item {
    id: root

    required property InfoDataViewModel viewModel
    required property var days

    readonly property real axisWidth: 40
    readonly property real labelHeight: 20

    Accessible.role: Accessible.Chart
    Accessible.name: "Calories per day"
    Accessible.description: root.viewModel.chartSummary

    Item {
        id: plot
        objectName: "weeklyPlot"
        x: root.axisWidth
        width: root.width - root.axisWidth
        height: root.height - root.labelHeight

        Repeater {
            model: root.viewModel.chartTicks
            Text {
                required property var modelData
                x: -root.axisWidth
                width: root.axisWidth - 8
                horizontalAlignment: Text.AlignRight
                y: (1 - modelData / root.viewModel.chartMax) * plot.height - height / 2
                text: Math.round(modelData)
                // A mark of the scale: the chart's summary reads the figures.
                Accessible.ignored: true
                font.family: Fonts.family
                font.pixelSize: Fonts.caption2
                color: Colors.primaryColor
            }
        }

        Repeater {
            model: root.days
            Item {
                id: column
                required property var modelData
                required property int index
                readonly property real columnWidth: plot.width / 7
                readonly property real scale: plot.height / root.viewModel.chartMax
                x: index * columnWidth
                width: columnWidth
                height: plot.height

                Rectangle {
                    id: fats
                    width: 25
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: column.modelData.fatsCalories * column.scale
                    y: plot.height - height
                    color: Colors.fatColor
                }
                Rectangle {
                    id: carbs
                    width: 25
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: column.modelData.carbsCalories * column.scale
                    y: fats.y - height
                    color: Colors.carbsColor
                }
                Item {
                    id: protein
                    width: 25
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: column.modelData.proteinCalories * column.scale
                    y: carbs.y - height
                    clip: true
                    Rectangle {
                        width: parent.width
                        height: parent.height + 6
                        radius: Math.min(6, parent.height)
                        color: Colors.proteinColor
                    }
                }

                ChartAnnotationView {
                    visible: root.viewModel.selectedDayId === column.modelData.id
                    label: "" + column.modelData.totalCalories
                    bgColor: Colors.primaryColor
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: protein.y - height - 4
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: plot.height + 4
                    text: column.modelData.dayLabel
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: Colors.primaryColor
                }
            }
        }
    }

    // Picking a bar by touch; the week's figures are read out from the summary above.
    MouseArea {
        Accessible.ignored: true
        anchors.fill: parent
        onClicked: mouse => root.viewModel.selectDay(root.viewModel.labelAtX(mouse.x - plot.x, plot.width))
    }
}
