import QtQuick
import Brivo.Ui
import Brivo.Activity

// The steps card: the selected day's steps and seven bars for the week ending with it;
// while steps are not available a cover asks to connect the health data.
Item {
    id: root

    required property StepsAndExerciseModel model

    implicitWidth: 170
    implicitHeight: 205

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 20
        color: "white"
        border.width: 1
        border.color: Qt.rgba(234 / 255, 234 / 255, 234 / 255, 1)
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.selectedDaySteps + " steps"
        Accessible.description: root.model.weekSummary

        Row {
            id: headerRow
            x: 14
            y: 14
            spacing: 6
            Image {
                y: 4
                width: 18
                height: 18
                sourceSize: Qt.size(36, 36)
                source: ImageAssets.url("StepsIcon")
            }
            Column {
                Text {
                    objectName: "stepsCount"
                    text: root.model.selectedDaySteps
                    font.family: Fonts.family
                    font.pixelSize: Fonts.title2
                    font.bold: true
                    color: Colors.primaryColor
                }
                Text {
                    text: "Steps today"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    font.weight: Font.Medium
                    color: Colors.primaryColor
                }
            }
        }

        Row {
            id: bars
            objectName: "stepBars"
            // What the bars stand for, for the self-test's look at what is drawn: a day
            // with steps draws at least its own bar.
            readonly property real chartTotal: root.model.coverShown ? 0 : root.model.selectedDaySteps
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            anchors.top: headerRow.bottom
            anchors.topMargin: 8
            spacing: 1
            Repeater {
                model: 7
                Item {
                    required property int index
                    width: (bars.width - 6) / 7
                    height: bars.height
                    Rectangle {
                        id: barArea
                        x: 4
                        width: parent.width - 8
                        anchors.top: parent.top
                        anchors.bottom: letter.top
                        anchors.bottomMargin: 4
                        radius: 4
                        color: "transparent"
                        Rectangle {
                            objectName: "chartBar"
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: parent.height * (root.model.barFractions[index] || 0)
                            radius: 4
                            color: Colors.primaryColor
                        }
                    }
                    Text {
                        id: letter
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        text: root.model.weekdayLetters[index] || ""
                        // The card's summary names each bar's day.
                        Accessible.ignored: true
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        font.bold: index === 6
                        color: Colors.primaryColor
                    }
                    Rectangle {
                        visible: index === 6
                        width: 3
                        height: 3
                        radius: 1.5
                        color: Colors.primaryColor
                        anchors.horizontalCenter: letter.horizontalCenter
                        y: letter.y + letter.height / 2 + 9 - 1.5
                    }
                }
            }
        }

        CardButtonStyle {
            id: cover
            objectName: "connectCover"
            anchors.fill: parent
            visible: root.model.coverShown
            pressedScale: 1.0
            Accessible.name: root.model.coverText
            onClicked: root.model.connectHealth()
            HealthKitPermissionButton {
                text: root.model.coverText
                width: root.width
                height: root.height
            }
            // The card clips what lies outside it, so this ring sits just inside its edge.
            FocusRing {
                shown: cover.activeFocus
                anchors.margins: 2
                radius: 18
            }
        }
    }
}
