import QtQuick
import Brivo.Ui

// "We're setting everything up for you": the current stage's text and a spinning
// gradient ring, one turn per 1.25 seconds.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("We're setting everything up for you")
    Accessible.description: page.stageText[page.stage]

    required property int stage
    required property var stageText

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 0
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("We're setting everything up for you")
            Accessible.role: Accessible.Heading; Accessible.name: text
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        }
        Item { width: 1; height: 15 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.stageText[page.stage]
            font.family: Fonts.family; font.pixelSize: Fonts.body
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 40 }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 55; height: 55; radius: 27.5
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.carbsColor }
                GradientStop { position: 1; color: Colors.accentColor }
            }
            Rectangle { anchors.centerIn: parent; width: 35; height: 35; radius: 17.5; color: "white" }
            Rectangle { x: 22; y: 0; width: 11; height: 11; radius: 5.5; color: "white" }
            RotationAnimation on rotation { from: 0; to: 360; duration: 1250; loops: Animation.Infinite }
        }
    }
}
