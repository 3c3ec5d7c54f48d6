import QtQuick
import Brivo.Ui
import Brivo.Progress

// The weekly nutrition card: the week picker, the week's total and daily average with
// the change against the week before, and one stacked bar per weekday split into fat,
// carbohydrate and protein by their shares of the day's grams. A tap on a day shows
// its calories above its bar.
Column {
    id: root

    required property InfoDataViewModel viewModel
    required property var nutritionGraphDates

    readonly property var summary: viewModel.weeklyData
    readonly property bool hasData: summary !== null && summary !== undefined
    readonly property bool hasChange: hasData && summary.percentChange !== null && summary.percentChange !== undefined

    spacing: 15

    Item {
        width: root.width
        height: Math.max(title.implicitHeight, change.implicitHeight)

        Text {
            id: title
            text: "Nutrition"
            Accessible.role: Accessible.Heading; Accessible.name: text
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.weight: Font.DemiBold
            color: Colors.primaryColor
        }

        Row {
            id: change
            objectName: "weeklyChange"
            visible: root.hasChange
            anchors.right: parent.right
            anchors.baseline: title.baseline
            baselineOffset: percent.baselineOffset
            spacing: 0
            readonly property int value: root.hasChange ? root.summary.percentChange : 0
            Accessible.role: Accessible.StaticText
            Accessible.name: Math.abs(value) + "% " + (value < 0 ? "down" : "up") + ", this week vs previous week"

            Text {
                id: percent
                text: Math.abs(change.value) + "%"
                font.family: Fonts.family
                font.pixelSize: Fonts.callout
                font.bold: true
                color: change.value < 0 ? Colors.proteinColor : Colors.healthScoreGreenColor
            }
            Text {
                anchors.baseline: percent.baseline
                width: 14
                horizontalAlignment: Text.AlignHCenter
                text: change.value < 0 ? "↓" : "↑"
                font.family: Fonts.family
                font.pixelSize: 12
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 8; height: 1 }
            Text {
                anchors.baseline: percent.baseline
                text: "This week vs previous week"
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.grayedTextColor
            }
        }
    }

    SegmentedPicker {
        objectName: "weekPicker"
        width: root.width
        // It picks the week of the nutrition shown (the weight chart's range picker above
        // is the one that picks days of weight).
        title: "Nutrition week"
        options: root.nutritionGraphDates
        current: root.viewModel.weekOffset
        textSize: Fonts.subheadline
        onPicked: value => root.viewModel.weekOffset = value
    }

    Item {
        width: root.width
        height: chartCard.height
        visible: root.hasData

        Rectangle {
            id: chartCard
            objectName: "weeklyChartCard"
            width: parent.width
            height: chartColumn.implicitHeight + 40
            radius: 12
            color: "white"
            border.width: 1
            border.color: Colors.borderColor
            opacity: root.hasData && root.summary.totalCalories !== 0 ? 1 : 0
            enabled: opacity === 1
            // Under the empty-state card a screen reader does not meet it either.
            visible: opacity > 0

            Column {
                id: chartColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 40

                Item {
                    width: parent.width
                    height: Math.max(totalColumn.implicitHeight, averageColumn.implicitHeight)
                    Column {
                        id: totalColumn
                        Accessible.role: Accessible.StaticText; Accessible.name: root.hasData ? root.summary.totalCalories + " Total calories" : ""
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: root.hasData ? "" + root.summary.totalCalories : ""
                            font.family: Fonts.family
                            font.pixelSize: Fonts.title1
                            font.bold: true
                            color: Colors.primaryColor
                        }
                        Text {
                            text: "Total calories"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.subheadline
                            color: Colors.primaryColor
                        }
                    }
                    Column {
                        id: averageColumn
                        Accessible.role: Accessible.StaticText; Accessible.name: root.hasData ? root.summary.averageCalories + " Daily avg." : ""
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            anchors.right: parent.right
                            text: root.hasData ? "" + root.summary.averageCalories : ""
                            font.family: Fonts.family
                            font.pixelSize: Fonts.title1
                            font.bold: true
                            color: Colors.primaryColor
                        }
                        Text {
                            anchors.right: parent.right
                            text: "Daily avg."
                            font.family: Fonts.family
                            font.pixelSize: Fonts.subheadline
                            color: Colors.primaryColor
                        }
                    }
                }

                WeeklyBarChart {
                    width: parent.width
                    height: 150
                    viewModel: root.viewModel
                    days: root.hasData ? root.summary.days : []
                }
            }
        }

        Rectangle {
            objectName: "weeklyEmptyCard"
            anchors.fill: chartCard
            radius: 12
            color: "white"
            border.width: 2
            border.color: Colors.borderColor
            opacity: root.hasData && root.summary.totalCalories === 0 ? 1 : 0
            visible: opacity > 0

            Column {
                anchors.centerIn: parent
                width: parent.width - 40
                spacing: 15
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No data to show"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.title3
                    font.bold: true
                    color: Colors.primaryColor
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "This will update as you log more food."
                    font.family: Fonts.family
                    font.pixelSize: Fonts.headline
                    color: Colors.primaryColor
                }
            }
        }
    }
}
