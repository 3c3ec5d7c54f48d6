import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Ring
import Brivo.Widget

// The small widget's figures: the calories-left ring and the "Log your food" pill. The
// whole view is one button that opens the app's log-food popup.
Item {
    id: root

    required property WidgetViewModel widget

    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Log your food") + ", " + root.widget.caloriesText + " "
        + qsTr("Calories ") + (root.widget.isOver ? "over" : "left")
    Accessible.onPressAction: root.widget.open(root.widget.logCaloriesLink)
    Keys.onReturnPressed: root.widget.open(root.widget.logCaloriesLink)
    Keys.onEnterPressed: root.widget.open(root.widget.logCaloriesLink)
    Keys.onSpacePressed: root.widget.open(root.widget.logCaloriesLink)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.widget.open(root.widget.logCaloriesLink)
        Accessible.ignored: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        CaloriesLeftRing {
            id: ring
            objectName: "calorieRing"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Layout.preferredWidth: Math.max(0, Math.min(root.width - 16, root.height - 62))
            Layout.preferredHeight: Layout.preferredWidth
            totalCaloriesGoal: root.widget.figures.totalCaloriesGoal
            caloriesLeft: root.widget.figures.caloriesLeft
            numberPixelSize: Fonts.title1 * 0.8
            // The whole tile is the button and says what the ring shows.
            Accessible.ignored: true
        }

        Rectangle {
            id: pill
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 10
            Layout.bottomMargin: 8
            implicitHeight: 30
            radius: height / 2
            color: Colors.accentColor

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 3
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                Rectangle {
                    width: 22
                    height: 22
                    radius: 11
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        anchors.centerIn: parent
                        text: "+"
                        font.family: Fonts.family
                        font.pixelSize: 16
                        font.bold: true
                        color: Colors.accentColor
                    }
                }
                Item { width: 10.5; height: 1 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: pill.width - 40
                    text: qsTr("Log your food")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.footnote
                    font.bold: true
                    color: "white"
                    elide: Text.ElideNone
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.floor(Fonts.footnote * 0.8)
                    maximumLineCount: 1
                }
            }
        }
    }

    FocusRing { anchors.margins: 1 }
}
