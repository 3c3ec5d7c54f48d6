import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Capture
import Brivo.Activity

// Describe a workout in words for the backend to estimate; re-describe or delete a
// described one. Every way out (back, delete, submit) leaves through goBack().
FocusScope {
    id: page

    required property var exercise
    required property var pathModel
    required property var store
    property var pendingLogs: null
    property var selectedDay: null
    property var preferences: null
    // The selected day's log, so a re-described workout leaves its rows at once.
    property var dailyLogs: null
    // What the capture side offers (the speech engine); the page's own voice manager
    // holds the description and can fill it by dictation.
    property var captureServices: null
    readonly property LogWithVoiceManager voiceManager: voice
    // The text that dictation fills; the description follows it while it changes.
    property string dictatedPrompt: voice.prompt

    Rectangle { anchors.fill: parent; color: "white" }
    Accessible.name: "Describe Exercise"

    LogExerciseWithTextViewModel {
        id: vm
        exercise: page.exercise
        pathModel: page.pathModel
        store: page.store
        pendingLogs: page.pendingLogs
        selectedDay: page.selectedDay
        preferences: page.preferences
        dailyLogs: page.dailyLogs
        haptics: Haptics
    }
    LogWithVoiceManager {
        id: voice
        services: page.captureServices
    }
    onDictatedPromptChanged: vm.setDictatedPrompt(dictatedPrompt)
    // The manager holds what the field shows, typed or set by the page.
    Connections {
        target: vm
        function onPromptChanged() { voice.prompt = vm.prompt }
    }

    Component.onCompleted: {
        vm.prepare()
        voice.updatePrompt()
        field.forceActiveFocus()
    }
    // On appearance the field takes the keyboard: the page is a focus scope whose focus is
    // the field's, so the stack's focus on the page as it comes in reaches it (keys typed
    // during the push land there), and it is the field again whenever the page is back on top,
    // unless the keyboard went on to another of the page's controls while it came in (Tab,
    // or a reader's move, during a slow push): it stays where the user put it.
    StackView.onActivated: {
        const focused = page.Window.activeFocusItem
        for (let item = focused; item; item = item.parent) {
            if (item === page && focused !== field && focused !== page)
                return
        }
        field.forceActiveFocus()
    }

    Rectangle {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 72
        color: "white"

        CircleButton {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            iconName: "ArrowLeft"
            Accessible.name: "Back"
            onClicked: vm.goBack()
        }
        Text {
            anchors.centerIn: parent
            text: "Describe Exercise"
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
            color: Colors.primaryColor
        }
        ExerciseMenu {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: vm.hasExercise
            onDeleteRequested: vm.deleteExercise()
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        contentHeight: content.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Only a page taller than the window scrolls (and so takes drags).
        interactive: contentHeight > height

        Column {
            id: content
            x: 25
            y: 50
            width: scroller.width - 50
            spacing: 30

            ErrorBanner {
                width: parent.width
                message: vm.errorMessage
            }

            TextField {
                id: field
                // The page's own focus goes to the field, whoever gives the page the focus.
                focus: true
                objectName: "descriptionField"
                width: parent.width
                height: 52
                text: vm.prompt
                placeholderText: "Describe workout time, intensity, etc."
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.primaryColor
                leftPadding: 16
                rightPadding: 16
                Accessible.name: "Workout description"
                background: Rectangle {
                    radius: 10
                    color: field.activeFocus ? "transparent" : Colors.inactiveColor
                    border.width: field.activeFocus ? 1 : 0
                    border.color: Colors.primaryColor
                }
                onTextEdited: vm.prompt = text
                Connections {
                    target: vm
                    function onPromptChanged() {
                        if (field.text !== vm.prompt)
                            field.text = vm.prompt
                    }
                }
            }

            Rectangle {
                width: badge.implicitWidth + 32
                height: 40
                radius: 20
                color: "white"
                border.width: 1
                border.color: Colors.primaryColor
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 5
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize: Qt.size(36, 36)
                        source: ImageAssets.url("Star")
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Created by AI"
                        Accessible.role: Accessible.StaticText; Accessible.name: text
                        font.family: Fonts.family
                        font.pixelSize: Fonts.subheadline
                        color: Colors.primaryColor
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: example.implicitHeight + 32
                radius: 16
                color: Colors.inactiveColor
                Text {
                    id: example
                    anchors.fill: parent
                    anchors.margins: 16
                    textFormat: Text.StyledText
                    text: "<b>Example: </b>" + vm.workout.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                    Accessible.role: Accessible.StaticText; Accessible.name: "Example: " + vm.workout
                    wrapMode: Text.WordWrap
                    lineHeight: 1.2
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    color: Colors.primaryColor
                }
            }
        }
    }

    FixedButtonBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BottomButton {
            anchors.centerIn: parent
            width: parent.width - 32
            label: vm.buttonTitle
            onClicked: vm.submit()
        }
    }
}
