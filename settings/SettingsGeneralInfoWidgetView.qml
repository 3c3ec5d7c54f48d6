import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings
import Brivo.Ring

// The in-app picture of the small widget: the calories-left ring and the "Log your food"
// pill, from the figures the settings page hands in.
Item {
    id: root

    // The day's figures (DayFigures): the ring draws the calorie goal and what is left.
    required property var figures

    implicitWidth: 131
    implicitHeight: 138

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Layout.preferredWidth: Math.min(root.width, root.height - 46)
            Layout.preferredHeight: Layout.preferredWidth

            CaloriesLeftRing {
                anchors.fill: parent
                totalCaloriesGoal: root.figures.totalCaloriesGoal
                caloriesLeft: root.figures.caloriesLeft
            }
        }

        Rectangle {
            id: pill
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            Layout.topMargin: 10
            Layout.bottomMargin: 8
            implicitHeight: pillRow.implicitHeight + 8
            radius: height / 2
            color: Colors.accentColor
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Log your food")

            Row {
                id: pillRow
                anchors.left: parent.left
                anchors.leftMargin: 3
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -1
                        text: "+"
                        font.family: Fonts.family
                        font.pixelSize: 15
                        font.bold: true
                        color: Colors.accentColor
                    }
                }
                Item { width: 6; height: 1 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Log your food")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    font.bold: true
                    color: "white"
                }
            }
        }
    }
}
