import QtQuick
import Brivo.Ui

// "All done!": the thanks and the privacy promise, with the celebration animation played
// over the texts from the moment the page is on screen.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("All done!") + " " + qsTr("Thank you for\ntrusting us")
    Accessible.description: qsTr("We promise to always keep your\npersonal information private and secure.")

    property bool showAnimation: false
    Component.onCompleted: showAnimation = true

    Item {
        id: group
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: texts.implicitHeight

        Column {
            id: texts
            width: parent.width
            spacing: 8
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 18; radius: 9
                    color: Colors.carbsColor
                    Text { anchors.centerIn: parent; text: "✓"; color: "white"; font.pixelSize: 11; font.bold: true }
                }
                Text { text: qsTr("All done!"); font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.Medium; Accessible.role: Accessible.StaticText; Accessible.name: text }
            }
            Column {
                width: parent.width
                height: 152
                spacing: 38
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Thank you for\ntrusting us")
                    Accessible.role: Accessible.Heading; Accessible.name: text
                    font.family: Fonts.family; font.pixelSize: Fonts.title1; font.bold: true
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("We promise to always keep your\npersonal information private and secure.")
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family; font.pixelSize: Fonts.body; font.weight: Font.Medium
                }
            }
        }

        AnimatedImage {
            anchors.fill: parent
            source: "assets/onboardingtankyou.gif"
            fillMode: Image.PreserveAspectFit
            playing: page.showAnimation
        }
    }
}
