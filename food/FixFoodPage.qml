import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Food

// Says in words what is wrong with a logged food's analysis; Update sends the correction
// through the analysis queue and returns to the home page. The page is a focus scope whose
// focus is the field's, so the stack's focus on the page as it comes in reaches the field.
FocusScope {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: heading.text
    required property var existingFood
    required property var pathModel
    required property var pendingLogs
    // Haptics, analytics, the scheduler and the clock, from the composition root.
    required property var environment

    readonly property FixFoodViewModel viewModel: vm

    FixFoodViewModel {
        id: vm
        environment: page.environment
        existingFood: page.existingFood
        pathModel: page.pathModel
        pendingLogs: page.pendingLogs
        onDismissRequested: page.close()
    }

    function close() {
        if (page.pathModel)
            page.pathModel.popTop()
    }

    Component.onCompleted: appear()
    StackView.onActivated: appear()
    function appear() {
        vm.appear()
        field.forceActiveFocus()
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: page.width
            topPadding: 12

            RoundBackButton {
                objectName: "backButton"
                x: 16
                onClicked: page.close()
            }
            Item { width: 1; height: 50 }
            Row {
                x: 30
                spacing: 10
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    source: ImageAssets.url("Star")
                    sourceSize: Qt.size(56, 56)
                }
                Text {
                    id: heading
                    text: "Fix result"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.title1
                    font.bold: true
                    color: Colors.primaryColor
                }
            }
            Item { width: 1; height: 50 }
            FoodField {
                id: field
                objectName: "promptField"
                x: 30
                width: page.width - 60
                placeholderText: "Describe what needs to be fixed"
                Accessible.name: "Describe what needs to be fixed"
                focus: true
                text: vm.prompt
                onTextEdited: vm.prompt = text
            }
            Item { width: 1; height: 30 }
            Rectangle {
                x: 25
                width: page.width - 50
                height: exampleText.implicitHeight + 24
                radius: 16
                color: Colors.inactiveColor
                Text {
                    id: exampleText
                    objectName: "exampleText"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                    textFormat: Text.StyledText
                    text: "<b>Example: </b>" + vm.example.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                    Accessible.role: Accessible.StaticText; Accessible.name: "Example: " + vm.example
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
        FoodMainButton {
            objectName: "updateButton"
            label: "Update"
            busy: vm.loading
            x: 16
            width: bar.width - 32
            anchors.verticalCenter: parent.verticalCenter
            onClicked: vm.submit()
        }
    }
}
