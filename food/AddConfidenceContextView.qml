import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Food
import Brivo.Settings

// "Add Context": extra words about a logged food for its confidence score. Confirm with
// nothing typed closes the page; with text it shows a spinner for a while. Nothing is
// sent yet.
Item {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title
    required property var existingFood
    required property var contextAction
    required property var pathModel
    // Haptics, analytics, the scheduler and the clock, from the composition root.
    required property var environment

    readonly property AddContextViewModel viewModel: vm

    AddContextViewModel {
        id: vm
        environment: page.environment
        onDismissRequested: page.close()
    }

    function close() {
        if (page.pathModel)
            page.pathModel.popTop()
    }

    Component.onCompleted: field.forceActiveFocus()
    StackView.onActivated: field.forceActiveFocus()

    Rectangle { anchors.fill: parent; color: "white" }

    Column {
        width: page.width
        topPadding: 4
        ProfileTopBar {
            id: topBar
            width: page.width
            title: "Add Context"
            dismissAction: () => page.close()
        }
        Item { width: 1; height: 50 }
        FoodField {
            id: field
            objectName: "contextField"
            x: 30
            width: page.width - 60
            placeholderText: "Give some extra context for confidence score"
            Accessible.name: "Give some extra context for confidence score"
            text: vm.prompt
            onTextEdited: vm.prompt = text
        }
    }

    FixedButtonBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        FoodMainButton {
            objectName: "confirmButton"
            label: "Confirm"
            busy: vm.loading
            x: 16
            width: bar.width - 32
            anchors.verticalCenter: parent.verticalCenter
            onClicked: vm.confirm()
        }
    }
}
