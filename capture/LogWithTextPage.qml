import QtQuick
import QtQuick.Controls
import Brivo.Capture
import Brivo.Platform
import Brivo.Ui

// "Describe what you ate": a one-line editor, a note on accuracy and "Add Food", which
// hands the text as typed to the opener and closes the page.
FocusScope {
    id: page
    required property var initialText
    required property var submitAction
    required property var dismissAction
    // The speech engine and microphone access, from the composition root.
    required property CaptureServices services
    required property var environment
    // The haptics of "Add Food": the environment's own unless handed others.
    property var haptics: environment ? environment.haptics : null

    readonly property LogWithVoiceManager voiceManager: voice
    Rectangle { anchors.fill: parent; color: "white" }

    LogWithVoiceManager {
        id: voice
        services: page.services
    }

    function submit() {
        if (page.haptics)
            page.haptics.tap()
        if (page.submitAction)
            page.submitAction(voice.prompt)
        if (page.dismissAction)
            page.dismissAction()
    }

    Component.onCompleted: {
        if (page.initialText !== undefined && page.initialText !== null)
            voice.prompt = page.initialText
        voice.updatePrompt()
        editor.forceActiveFocus()
    }
    // On appearance the editor takes the keyboard: the page is a focus scope whose focus is
    // the editor's, so the stack's focus on the page as it comes in reaches it (keys typed
    // during the push land there), and it is the editor again whenever the page is back on top.
    StackView.onActivated: editor.forceActiveFocus()

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        // Header: back and the title.
        Item {
            width: parent.width
            height: 64
            CaptureButton {
                id: back
                objectName: "backButton"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40
                text: qsTr("Back")
                onClicked: if (page.dismissAction) page.dismissAction()
                contentItem: Rectangle {
                    radius: 20
                    color: Colors.inactiveColor
                    Text {
                        anchors.centerIn: parent
                        text: "\u2190"
                        color: "black"
                        font.pixelSize: 20
                    }
                }
            }
            Text {
                anchors.left: back.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Describe Meal")
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.title3
                font.bold: true
                color: Colors.primaryColor
            }
        }

        Item { width: 1; height: 50 }

        TextField {
            id: editor
            // The page's own focus goes to the field, whoever gives the page the focus.
            focus: true
            objectName: "descriptionEditor"
            x: 25
            width: parent.width - 50
            text: voice.prompt
            onTextEdited: voice.prompt = text
            placeholderText: qsTr("Describe what you ate")
            placeholderTextColor: Colors.grayedTextColor
            color: Colors.primaryColor
            font.pixelSize: Fonts.body
            padding: 16
            Accessible.name: qsTr("Describe what you ate")
            // Return on a desktop keyboard adds the food, as the button below does.
            onAccepted: page.submit()
            background: Rectangle {
                radius: 10
                color: editor.activeFocus ? "transparent" : Colors.inactiveColor
                border.width: editor.activeFocus ? 1 : 0
                border.color: Colors.primaryColor
            }
        }

        Item { width: 1; height: 30 }

        Item {
            width: parent.width
            height: 40
            Rectangle {
                x: 25
                width: badgeRow.implicitWidth + 32
                height: 40
                radius: 20
                color: "white"
                border.color: Colors.primaryColor
                border.width: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Created by AI")
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 5
                    Image {
                        width: 18; height: 18
                        sourceSize: Qt.size(36, 36)
                        source: ImageAssets.url("Star")
                    }
                    Text {
                        text: qsTr("Created by AI")
                        font.family: Fonts.family
                        font.pixelSize: Fonts.subheadline
                        color: Colors.primaryColor
                    }
                }
            }
        }

        Item { width: 1; height: 30 }

        Rectangle {
            x: 25
            width: parent.width - 50
            height: info.implicitHeight + 32
            radius: 16
            color: Colors.inactiveColor
            Text {
                id: info
                x: 16
                y: 16
                width: parent.width - 32
                wrapMode: Text.WordWrap
                text: qsTr("Providing more context, including portion sizes, improves accuracy")
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.primaryColor
            }
        }
    }

    FixedButtonBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 90

        CaptureButton {
            id: addFood
            objectName: "addFoodButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            height: 58
            text: qsTr("Add Food")
            focusRadius: 30
            onClicked: page.submit()
            contentItem: Rectangle {
                radius: 30
                color: Colors.primaryColor
                Text {
                    anchors.centerIn: parent
                    text: addFood.text
                    color: "white"
                    font.family: Fonts.family
                    font.pixelSize: 17
                    font.bold: true
                }
            }
        }
    }
}
