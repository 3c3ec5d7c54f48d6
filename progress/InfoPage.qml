import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Brivo.Ui
import Brivo.Settings
import Brivo.Progress
import Brivo.Services

// The progress tab: goal weight, current weight, BMI, goal progress with the weight
// chart over a chosen range, and the weekly nutrition charts.
Item {
    id: page

    required property var pathModel
    required property DefaultWeightLogsViewModel weightModel
    required property var preferences
    required property var store
    // The screen view's analytics and the clock of the chart's days.
    required property AppEnvironment environment

    readonly property alias infoModel: info
    readonly property alias weeklyModel: weekly

    InfoPageModel {
        id: info
        preferences: page.preferences
        weightModel: page.weightModel
        environment: page.environment
    }
    InfoDataViewModel {
        id: weekly
        store: page.store
    }

    // Each time the tab comes on screen: the week is fetched again, the view reported.
    function appeared() {
        weekly.fetchWeeklyData()
        info.appeared()
    }
    onEnabledChanged: if (enabled) appeared()
    Component.onCompleted: if (enabled) appeared()

    // Keyboard focus moving through the page scrolls the focused control into view.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        let item = focusedItem
        while (item && item !== content)
            item = item.parent
        if (!item)
            return
        const top = focusedItem.mapToItem(content, 0, 0).y + content.y
        const bottom = top + focusedItem.height
        if (top < scroll.contentY)
            scroll.contentY = Math.max(0, top - 20)
        else if (bottom > scroll.contentY + scroll.height - 100)
            scroll.contentY = Math.min(scroll.contentHeight - scroll.height, bottom - scroll.height + 120)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#E9E9EF" }
            GradientStop { position: 0.45; color: Colors.mainBackgroundColor }
            GradientStop { position: 1.0; color: Colors.mainBackgroundColor }
        }
    }

    Flickable {
        id: scroll
        objectName: "infoScroll"
        anchors.fill: parent
        anchors.leftMargin: 25
        anchors.rightMargin: 25
        contentWidth: width
        contentHeight: content.implicitHeight + 15 + 100
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            y: 15
            width: scroll.width
            spacing: 32

            Text {
                text: "Overview"
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: Colors.primaryColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            // The goal weight with its "Update" link, which stops short of the scrolling
            // view's edge so its focus ring is not cut off there.
            Item {
                width: parent.width - 4
                height: Math.max(trophy.height, updateGoal.height)

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        id: trophy
                        width: 30
                        height: 30
                        radius: 15
                        color: Colors.carbsColor
                        border.width: 1
                        border.color: "white"
                        IconImage {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            sourceSize: Qt.size(28, 28)
                            source: ImageAssets.url("TrophyIcon")
                            color: "white"
                        }
                    }
                    Text {
                        objectName: "goalWeightText"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.StyledText
                        text: "Goal Weight<b> " + info.goal + " " + info.unitText + "</b>"
                        font.family: Fonts.family
                        font.pixelSize: Fonts.headline
                        font.weight: Font.Medium
                        color: Colors.primaryColor
                        Accessible.name: "Goal Weight " + info.goal + " " + info.unitText
                    }
                }

                Button {
                    id: updateGoal
                    objectName: "updateGoalButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: goalLabel.implicitHeight + 12
                    width: goalLabel.implicitWidth + 32
                    activeFocusOnTab: true
                    // Says the goal it changes: the text beside it is not a stop of its own.
                    Accessible.name: "Update goal weight: " + info.goal + " " + info.unitText
                    contentItem: Text {
                        id: goalLabel
                        text: "Update"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Fonts.family
                        font.pixelSize: 14
                        color: "white"
                    }
                    // The darker look of the keyboard's focus goes with its ring: a new goal
                    // set by the mouse gives the focus back here with neither.
                    background: Rectangle {
                        radius: 20
                        color: updateGoal.activeFocus && InputMode.keyboard ? "#333333" : Colors.primaryColor
                    }
                    FocusRing { radius: 23 }
                    onClicked: page.pathModel.append(SettingsRoutes.updateGoalPageLink(goal => info.saveGoal(goal)))
                }
            }

            CurrentWeightCard {
                width: parent.width
                weight: info.currentWeight
                weightUnit: info.unitText
                cornerRadius: 16
                openWeightPage: () => page.pathModel.append(SettingsRoutes.heightWeightDetailsPageLink(false,
                                        (height, weight, picks) => info.saveHeightAndWeight(height, weight, picks)))
            }

            BMIInfo {
                width: parent.width
                bmiValue: info.bmiValue
                bmiText: info.bmiText
                category: info.bmiCategory
                categoryColor: info.bmiColor
                pathModel: page.pathModel
            }

            Column {
                objectName: "goalProgressBlock"
                width: parent.width
                visible: page.weightModel.goalProgress !== null && page.weightModel.goalProgress !== undefined
                spacing: 0

                Item {
                    width: parent.width
                    height: progressTitle.implicitHeight + 8
                    Text {
                        id: progressTitle
                        text: "Goal Progress"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        font.weight: Font.DemiBold
                        color: Colors.primaryColor
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.baseline: progressTitle.baseline
                        spacing: 5
                        Accessible.role: Accessible.StaticText
                        Accessible.name: percent.text + " Goal achieved"
                        Text {
                            id: percent
                            objectName: "goalProgressText"
                            anchors.baseline: parent.baseline
                            text: (page.weightModel.goalProgress === null ? 0 : page.weightModel.goalProgress) + "%"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.callout
                            font.bold: true
                            color: Colors.primaryColor
                        }
                        Text {
                            anchors.baseline: parent.baseline
                            text: "Goal achieved"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.footnote
                            color: Colors.darkGrayColor
                        }
                    }
                }

                SegmentedPicker {
                    objectName: "weightDaysPicker"
                    width: parent.width
                    title: "Weight days"
                    options: info.weightGraphDates.map(d => ({ label: d.label, value: d.days }))
                    current: page.weightModel.weightDays
                    onPicked: value => page.weightModel.weightDays = value
                }

                Item { width: 1; height: 5 }

                Rectangle {
                    visible: page.weightModel.hasLogs
                    width: parent.width
                    height: 210
                    radius: 12
                    color: "white"
                    border.width: 1
                    border.color: Colors.borderColor
                    clip: true

                    WeightGraph {
                        objectName: "weightGraph"
                        anchors.fill: parent
                        anchors.margins: 5
                        logs: page.weightModel.logs
                        filteredByDate: page.weightModel.filteredByDate
                        metric: info.unitText === "kg"
                        environment: page.environment
                    }
                }
            }

            WeeklyAnalytics {
                objectName: "weeklyAnalytics"
                width: parent.width
                viewModel: weekly
                nutritionGraphDates: [
                    { label: "This week", value: 0 },
                    { label: "Last week", value: 1 },
                    { label: "2 wks. ago", value: 2 },
                    { label: "3 wks. ago", value: 3 }
                ]
            }
        }
    }

    // The reason a new weight, height or goal could not be kept; the app goes on. What
    // refused it said so as it closed (a notice): a reader reads it here as text, and is not
    // told it twice.
    Rectangle {
        objectName: "weightSaveError"
        readonly property string reason: info.saveError.length > 0 ? info.saveError : page.weightModel.saveError
        visible: reason.length > 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 110
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 50
        height: errorText.implicitHeight + 20
        radius: 12
        color: Colors.accentRed
        Accessible.role: Accessible.StaticText
        Accessible.name: errorText.text
        Text {
            id: errorText
            anchors.centerIn: parent
            width: parent.width - 24
            wrapMode: Text.WordWrap
            text: qsTr("Not saved: %1").arg(parent.reason)
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            color: "white"
        }
    }
}
