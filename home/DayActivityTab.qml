import QtQuick
import Brivo.Ui

// The second summary page: the selected day's steps, the calories burned and the day's
// average health score.
Rectangle {
    id: root

    required property var dailyLogs

    readonly property var summary: dailyLogs ? dailyLogs.summary : ({})
    radius: 20
    color: "white"
    border.width: 1
    border.color: Colors.borderColor
    Accessible.name: "Steps " + (dailyLogs ? dailyLogs.selectedDaySteps : 0) + ", burned "
                     + (summary.burnedCalories || 0) + " calories"

    Row {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10
        Repeater {
            model: [
                { label: "Steps", value: root.dailyLogs && root.dailyLogs.stepsGranted
                                         ? String(root.dailyLogs.selectedDaySteps) : "–" },
                { label: "Calories burned", value: String(root.summary.burnedCalories || 0) },
                { label: "Health score", value: root.summary.averageHealthScore !== undefined
                                                && root.summary.averageHealthScore !== null
                                                ? root.summary.averageHealthScore + "/10" : "–" }
            ]
            Rectangle {
                required property var modelData
                width: (parent.width - 20) / 3
                height: parent.height
                radius: 16
                color: Colors.inactiveColor
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 12
                    spacing: 6
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.value
                        font.family: Fonts.family
                        font.pixelSize: Fonts.title3
                        font.bold: true
                        color: Colors.primaryColor
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: modelData.label
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        color: Colors.darkerGrayText
                    }
                }
            }
        }
    }
}
