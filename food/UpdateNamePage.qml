import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Food

// "Change Name": retypes the name of the food open on the detail page. Update writes the
// trimmed name back to that page and closes; an empty name is refused with a message.
// The name is stored only when the detail page saves.
Item {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: heading.text
    required property var name
    required property var pathModel
    // Haptics, from the composition root.
    required property var environment

    property string errorText: ""

    function close() {
        if (page.pathModel)
            page.pathModel.popTop()
    }
    function update() {
        if (page.environment && page.environment.haptics)
            page.environment.haptics.tap()
        page.errorText = FoodInput.nameError(field.text)
        if (page.errorText.length > 0)
            return
        if (page.name)
            page.name.setValue(FoodInput.cleanName(field.text))
        page.close()
    }

    Component.onCompleted: appear()
    StackView.onActivated: appear()
    function appear() {
        field.forceActiveFocus()
        field.text = page.name ? page.name.value() : ""
        page.errorText = ""
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Column {
        width: page.width
        topPadding: 12

        RoundBackButton {
            objectName: "backButton"
            x: 16
            onClicked: page.close()
        }
        Item { width: 1; height: 50 }
        Text {
            id: heading
            x: 30
            text: "Change Name"
            font.family: Fonts.family
            font.pixelSize: Fonts.title1
            font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: 50 }
        FoodField {
            id: field
            objectName: "nameField"
            x: 30
            width: page.width - 60
            placeholderText: "Enter name here"
            Accessible.name: "Food name"
            onTextEdited: page.errorText = ""
            onAccepted: page.update()
        }
        Text {
            objectName: "errorText"
            visible: page.errorText.length > 0
            x: 30
            width: page.width - 60
            topPadding: 8
            text: page.errorText
            wrapMode: Text.Wrap
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            color: Colors.accentRed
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
            x: 16
            width: bar.width - 32
            anchors.verticalCenter: parent.verticalCenter
            onClicked: page.update()
        }
    }
}
