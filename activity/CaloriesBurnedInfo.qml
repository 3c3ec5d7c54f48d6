import QtQuick
import QtQuick.Controls.Basic
import Brivo.Ui
import Brivo.Platform
import Brivo.Activity

// The calories-burned card: the day's total and where it comes from (steps, then the
// first two exercises). Until "Done" closes it for good, a panel offers to add burned
// calories to the daily goal.
Item {
    id: root

    required property StepsAndExerciseModel model
    // The app's preferences (isDismissedBurnedPopup, isBurnedCalories); null shows the
    // panel with the switch off.
    property var preferences: null
    readonly property bool panelShown: !(preferences && preferences.isDismissedBurnedPopup)
    // "Done" closed the panel; byKeyboard: it had the keyboard focus then.
    signal dismissed(bool byKeyboard)

    // Saves one preference; false, with a notice saying why, when the file could not take
    // it (the control then reads the stored value again).
    function save(property, value) {
        const reason = root.preferences.saveValue(property, value)
        if (reason === "")
            return true
        notice.show(qsTr("Not saved: %1").arg(reason))
        return false
    }

    implicitWidth: 170
    implicitHeight: 205

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "white"
        border.width: 1
        border.color: Qt.rgba(234 / 255, 234 / 255, 234 / 255, 1)
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.burnedCaloriesText + " calories burned"

        Column {
            x: 20
            y: 17
            width: parent.width - 28
            spacing: 20
            Row {
                id: totalRow
                spacing: 6
                Image {
                    y: 4
                    width: 18
                    height: 18
                    sourceSize: Qt.size(36, 36)
                    source: ImageAssets.url("CaloriesBurnedIcon")
                }
                Column {
                    // A figure too long for the card is set smaller, then cut with an
                    // ellipsis: never cut off unseen at the card's edge.
                    Text {
                        objectName: "burnedTotal"
                        width: Math.min(implicitWidth, totalRow.parent.width - 24)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(Fonts.title2 * 0.6)
                        elide: Text.ElideRight
                        text: root.model.burnedCaloriesText
                        font.family: Fonts.family
                        font.pixelSize: Fonts.title2
                        font.bold: true
                        color: Colors.primaryColor
                    }
                    Text {
                        text: "Calories burned"
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        font.weight: Font.Medium
                        color: Colors.primaryColor
                    }
                }
            }
            Column {
                id: burnedRows
                x: -6
                width: parent.width
                spacing: 5
                Repeater {
                    model: root.model.burnedRows
                    Row {
                        required property var modelData
                        Accessible.role: Accessible.StaticText; Accessible.name: modelData.name + ", +" + modelData.calories + " calories"
                        spacing: 6
                        Rectangle {
                            width: 30
                            height: 30
                            radius: 15
                            color: modelData.ownColors ? "white" : Colors.primaryColor
                            Image {
                                anchors.centerIn: parent
                                width: modelData.ownColors ? 30 : 14
                                height: width
                                sourceSize: Qt.size(60, 60)
                                source: ImageAssets.url(modelData.ownColors ? modelData.icon
                                                                            : modelData.icon + "White")
                            }
                        }
                        Column {
                            spacing: 4
                            Text {
                                objectName: "burnedRowName"
                                width: Math.min(implicitWidth, 110)
                                elide: Text.ElideRight
                                text: modelData.name
                                textFormat: Text.PlainText
                                font.pixelSize: Fonts.caption2
                                color: Colors.primaryColor
                            }
                            Rectangle {
                                width: plus.width + 8
                                height: plus.implicitHeight + 4
                                radius: height / 2
                                color: Colors.inactiveColor
                                Text {
                                    id: plus
                                    objectName: "burnedRowCalories"
                                    anchors.centerIn: parent
                                    width: Math.min(implicitWidth, burnedRows.width - 36 - 8)
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Math.round(Fonts.caption2 * 0.7)
                                    elide: Text.ElideRight
                                    text: "+" + modelData.calories
                                    font.pixelSize: Fonts.caption2
                                    font.bold: true
                                    color: Colors.primaryColor
                                }
                            }
                        }
                    }
                }
            }
        }

        // The veil: while the panel shows, the card beneath takes no taps.
        Rectangle {
            objectName: "burnedVeil"
            anchors.fill: parent
            radius: 20
            opacity: root.panelShown ? 1 : 0
            visible: opacity > 0
            gradient: Gradient {
                GradientStop { position: 0.0; color: "white" }
                GradientStop { position: 1.0; color: Qt.rgba(202 / 255, 198 / 255, 207 / 255, 1) }
            }
            MouseArea { anchors.fill: parent; Accessible.ignored: true }
        }

        Rectangle {
            id: panel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 5
            height: 130
            radius: 12
            color: "white"
            opacity: root.panelShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 100; easing.type: Easing.Linear } }

            Text {
                x: 12
                y: 8
                width: parent.width - 20
                text: "Add burned calories to daily goal"
                Accessible.role: Accessible.StaticText; Accessible.name: text
                wrapMode: Text.WordWrap
                font.family: Fonts.family
                font.pixelSize: 16
                font.bold: true
                color: Colors.primaryColor
            }
            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 7
                anchors.bottomMargin: 13
                height: 32
                ToggleSwitch {
                    id: toggle
                    objectName: "burnedSwitch"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 51
                    text: "Add burned calories to daily goal"
                    isOn: root.preferences ? root.preferences.isBurnedCalories : false
                    onSwitched: on => { if (root.preferences) root.save("isBurnedCalories", on) }
                    // Above "Done", which comes close to it in a narrow window.
                    z: activeFocus ? 1 : 0
                }
                CardButtonStyle {
                    id: done
                    objectName: "burnedDone"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 80
                    height: 32
                    // Says what it is done with (the panel above it), beginning with
                    // the word on show so a user who says it finds it.
                    Accessible.name: qsTr("Done with adding burned calories")
                    Accessible.description: qsTr("Closes this panel for good")
                    onClicked: {
                        const byKeyboard = done.activeFocus
                        // A panel whose closing the file could not take stays, so that
                        // it does not come back at the next start unexplained.
                        if (root.preferences && !root.save("isDismissedBurnedPopup", true))
                            return
                        Haptics.impact(Haptics.Light)
                        root.dismissed(byKeyboard)
                    }
                    Rectangle {
                        width: 80
                        height: 32
                        radius: 16
                        color: Colors.primaryColor
                        Text {
                            anchors.centerIn: parent
                            text: "Done"
                            font.family: Fonts.family
                            font.pixelSize: 16
                            font.bold: true
                            color: "white"
                        }
                    }
                    ringRadius: 19
                }
            }
        }
    }

    // Over the foot of the window, where a card this small has no room for it.
    NoticeToast {
        id: notice
        objectName: "burnedNotice"
        parent: root.Window.window ? root.Window.window.contentItem : root
    }
}
