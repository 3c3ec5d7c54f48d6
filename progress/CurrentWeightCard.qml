import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Brivo.Ui

// The "Current Weight" card: the weight with its unit, the weekly reminder and the
// button along its bottom edge that opens the weight page.
Rectangle {
    id: root

    required property int weight
    required property string weightUnit
    required property real cornerRadius
    // Called when the button is pressed; the page pushes the weight page.
    required property var openWeightPage

    implicitHeight: content.implicitHeight
    radius: cornerRadius
    color: "white"
    border.width: 1
    border.color: Colors.inactiveColor
    clip: true

    Column {
        id: content
        width: parent.width
        spacing: 8

        Item { width: 1; height: 8 }

        Row {
            x: 16
            spacing: 8
            Rectangle {
                width: 30
                height: 30
                radius: 15
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(30 / 255, 26 / 255, 36 / 255, 1) }
                    GradientStop { position: 1.0; color: Qt.rgba(30 / 255, 26 / 255, 36 / 255, 0.55) }
                }
                IconImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    sourceSize: Qt.size(28, 28)
                    source: ImageAssets.url("Dumbbell")
                    color: "white"
                }
            }
            Text {
                objectName: "currentWeightText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.StyledText
                text: "Current Weight<b>&nbsp;&nbsp;" + root.weight + " " + root.weightUnit + "</b>"
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.weight: Font.Medium
                color: Colors.primaryColor
                Accessible.name: "Current Weight " + root.weight + " " + root.weightUnit
            }
        }

        Text {
            x: 16
            width: parent.width - 32
            wrapMode: Text.WordWrap
            text: "Remember to update this at least once a week so we can adjust your plan to hit your goal"
            Accessible.role: Accessible.StaticText; Accessible.name: text
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            color: Colors.darkerGrayText
            bottomPadding: 8
        }

        Button {
            id: update
            objectName: "updateWeightButton"
            width: parent.width
            height: label.implicitHeight + 20
            activeFocusOnTab: true
            Accessible.name: "Update your weight"
            contentItem: Text {
                id: label
                text: "Update your weight"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                font.weight: Font.Medium
                color: "white"
            }
            // The darker look of the keyboard's focus goes with its ring: a weigh-in by
            // the mouse that gives the focus back here leaves neither, and a key pressed
            // after a click brings both.
            readonly property bool keyboardFocus: update.activeFocus && InputMode.keyboard
            // Square upper corners, lower corners of the card's radius.
            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: root.cornerRadius
                    color: update.keyboardFocus ? "#333333" : Colors.primaryColor
                }
                Rectangle {
                    width: parent.width
                    height: Math.min(parent.height, root.cornerRadius)
                    color: update.keyboardFocus ? "#333333" : Colors.primaryColor
                }
            }
            // Inside the button: the card clips what lies past its rounded edge.
            FocusRing { shown: update.activeFocus; anchors.margins: 3; radius: 6 }
            onClicked: root.openWeightPage()
        }
    }
}
