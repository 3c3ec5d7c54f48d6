import QtQuick
import QtQuick.Controls
import Brivo.Engagement
import Brivo.Ui

// The streak popup over the whole app, in its award look (a day logged, or the chip
// tapped) or its lost look (once per break): the streak, this week's marks and a message.
// "Continue", a tap on the backdrop or Esc closes it.
Item {
    id: popup

    required property string awardText
    required property string lostText
    required property StreakViewModel streak

    readonly property bool award: streak ? streak.awardOrLost : true
    readonly property int count: streak ? streak.streakCount : 0

    // The keyboard goes back to what opened the popup before it goes.
    function close() {
        trap.giveBack()
        popup.streak.dismissPopup()
    }

    // Takes the keyboard while shown: "Continue" has the focus, Tab stays inside and
    // Esc closes it.
    FocusTrap {
        id: trap
        active: popup.visible && popup.enabled
        initialItem: continueButton
        onEscapePressed: popup.close()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.44
    }
    // A click on the backdrop closes the popup; "Continue" is its control. No press
    // reaches the page beneath.
    PointerBlocker {
        onClicked: mouse => { if (mouse.button === Qt.LeftButton) popup.close() }
    }

    Rectangle {
        id: card
        objectName: "streakCard"
        // A dialog to a screen reader: the streak and its title, then the message.
        Accessible.role: Accessible.Dialog
        Accessible.name: popup.award ? popup.count + " " + title.text : title.text
        Accessible.description: message.text
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        height: Math.min(content.implicitHeight, parent.height - 40)
        radius: 18.26
        color: "white"
        clip: true
        // Presses on the card stay on the card.
        PointerBlocker {}

        Column {
            id: content
            width: parent.width

            Item {
                width: parent.width
                height: 18 + 30
                Image {
                    x: 24; y: 18 + 7
                    width: 58; height: 16.31
                    sourceSize: Qt.size(116, 33)
                    fillMode: Image.PreserveAspectFit
                    source: ImageAssets.url("BannerImage")
                }
                Rectangle {
                    x: parent.width - 14 - width
                    y: 18
                    width: chip.width + 24
                    height: chip.height + 10
                    radius: 18.26
                    color: Colors.inactiveColor
                    Row {
                        id: chip
                        anchors.centerIn: parent
                        spacing: 2.5
                        Image {
                            width: 18; height: 18
                            sourceSize: Qt.size(36, 36)
                            fillMode: Image.PreserveAspectFit
                            source: ImageAssets.url(popup.award ? "PopupStreakIcon" : "LostStreakImage")
                        }
                        Text {
                            text: popup.award ? popup.count : 0
                            font.family: Fonts.family
                            font.pixelSize: 16
                            font.bold: true
                            color: "black"
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: 150
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.horizontalCenterOffset: -3
                    y: 14
                    width: 128; height: 120.91
                    sourceSize: Qt.size(256, 242)
                    fillMode: Image.PreserveAspectFit
                    source: ImageAssets.url(popup.award ? "StreakImage" : "LostStreakImage")
                }
                UILabelWrapper {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 56
                    opacity: popup.award ? 1 : 0
                    text: String(popup.count)
                    color: "white"
                    strokeColor: Qt.rgba(0.87, 0.601, 0.41, 1)
                    strokeSize: 18
                }
            }

            Text {
                id: title
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                topPadding: 4
                text: popup.award ? "Day streak" : popup.count + " Day streak lost"
                font.family: Fonts.family
                font.pixelSize: 32
                font.bold: true
                color: popup.award ? Colors.streakColor : Colors.accentColor
                wrapMode: Text.WordWrap
            }

            Item { width: 1; height: popup.award ? 36 : 24 }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                Repeater {
                    model: popup.streak ? popup.streak.marksData : []
                    Column {
                        required property var modelData
                        spacing: 6
                        // Read by the day's whole name: a reader would spell the letter out.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: [qsTr("Sunday"), qsTr("Monday"), qsTr("Tuesday"), qsTr("Wednesday"),
                                          qsTr("Thursday"), qsTr("Friday"), qsTr("Saturday")][modelData.id - 1]
                                         + (modelData.logged ? qsTr(", logged") : qsTr(", not logged"))
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: parent.modelData.name
                            font.family: Fonts.family
                            font.pixelSize: 16
                            color: parent.modelData.id < popup.streak.todayWeekday ? Colors.accentColor
                                 : parent.modelData.id === popup.streak.todayWeekday ? Colors.streakColor
                                 : Colors.darkerGrayText
                        }
                        Image {
                            width: 24; height: 24
                            sourceSize: Qt.size(48, 48)
                            source: ImageAssets.url(!parent.modelData.logged ? "UncheckedIcon"
                                                    : popup.award ? "CheckedIcon" : "LostCheckedIcon")
                        }
                    }
                }
            }

            Item { width: 1; height: 13 }

            Text {
                id: message
                width: parent.width
                leftPadding: 32
                rightPadding: 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: !popup.award ? popup.lostText
                     : popup.count >= 1 ? popup.awardText : "Every day matters for hitting your goal!"
                font.family: Fonts.family
                font.pixelSize: 16
                color: Colors.darkerGrayText
            }

            Item { width: 1; height: 44 }

            Button {
                id: continueButton
                x: 24
                width: parent.width - 48
                height: 58
                text: "Continue"
                Accessible.name: "Continue"
                focusPolicy: Qt.StrongFocus
                onClicked: popup.close()
                contentItem: Text {
                    text: continueButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Fonts.family
                    font.pixelSize: 16
                    font.bold: true
                    color: popup.award ? "white" : Colors.primaryColor
                }
                background: Rectangle {
                    radius: 30
                    color: popup.award ? Colors.primaryColor : "white"
                    border.width: popup.award ? 0 : 1
                    border.color: Colors.primaryColor
                    FocusRing { shown: continueButton.activeFocus; radius: 33 }
                }
            }

            Item { width: 1; height: 28 }
        }
    }
}
