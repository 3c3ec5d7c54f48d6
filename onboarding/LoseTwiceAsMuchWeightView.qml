import QtQuick
import Brivo.Ui
import Brivo.Onboarding

// "Loss/Gain twice as much weight with Brivo vs on your own", with two comparison bars.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text
    Accessible.description: qsTr("Brivo makes it easy and holds you accountable.")

    required property int goalOffset

    Text {
        id: title
        width: parent.width
        text: OnboardingFormat.lossOrGain(page.goalOffset) + " twice as much weight with Brivo vs on your own"
        Accessible.role: Accessible.Heading; Accessible.name: text
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        color: Colors.primaryColor
    }

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: title.bottom
        anchors.topMargin: Math.max(12, (page.height - title.height - height) / 2)
        width: Math.min(parent.width, 340)
        height: Math.min(358, page.height - title.height - 24)
        radius: 16
        color: Colors.inactiveColor

        Row {
            id: bars
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            spacing: 18
            Repeater {
                model: [{ label: "Without\nBrivo", h: 51, text: "20%", accent: false }, { label: "With\nBrivo", h: 135, text: "2X", accent: true }]
                Rectangle {
                    required property var modelData
                    Accessible.role: Accessible.StaticText; Accessible.name: modelData.label.replace("\n", " ") + ": " + modelData.text
                    width: 102
                    height: Math.min(199, card.height - 120)
                    radius: 16
                    color: "white"
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        topPadding: 8
                        text: modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.bold: true
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: Math.min(modelData.h, parent.height - 44)
                        radius: 16
                        color: modelData.accent ? Colors.accentColor : Colors.figmaGray
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: modelData.accent ? 14 : (parent.height - height) / 2
                            text: modelData.text
                            color: modelData.accent ? "white" : Colors.primaryColor
                            font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.weight: Font.Medium
                        }
                    }
                }
            }
        }
        Text {
            anchors.top: bars.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: 237
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Brivo makes it easy and holds you accountable.")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            color: Colors.darkGrayTextColor
            font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.weight: Font.Medium
        }
    }
}
