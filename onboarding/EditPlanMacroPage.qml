import QtQuick
import QtQuick.Controls
import Brivo.Platform
import Brivo.Ui

// Edits one value of the plan: the field starts from the bound value; "Revert" puts it
// back, "Done" writes it and closes, the back arrow closes without writing.
Rectangle {
    id: page

    required property int macroVal
    required property color tint
    required property string macroLabel
    required property string imageName
    property int currentVal: 0
    signal done(int value)
    signal dismissed()

    color: "white"
    Component.onCompleted: { currentVal = macroVal; field.forceActiveFocus() }

    NoTapAnimationStyle {
        id: back
        x: 16; y: 16
        Accessible.name: qsTr("Back")
        onClicked: page.dismissed()
        Rectangle {
            width: 44; height: 44; radius: 22
            color: Colors.borderColor
            Text { anchors.centerIn: parent; text: "←"; font.pixelSize: 20 }
        }
    }
    Text {
        anchors.verticalCenter: back.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Edit " + page.macroLabel + " Goal"
        font.family: Fonts.family; font.pixelSize: Fonts.title3; font.bold: true
    }

    Column {
        y: 110
        x: 24
        width: parent.width - 48
        spacing: 20
        Row {
            spacing: 12
            Rectangle { width: 44; height: 44; radius: 22; color: page.tint; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.macroVal + (page.macroLabel === "Calories" ? "" : "g")
                font.family: Fonts.family; font.pixelSize: Fonts.title2; font.bold: true
            }
        }
        TextField {
            id: field
            width: parent.width
            text: String(page.currentVal)
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 0; top: 99999 }
            font.family: Fonts.family; font.pixelSize: Fonts.body
            Accessible.name: page.macroLabel
            onTextEdited: page.currentVal = parseInt(text) || 0
            onAccepted: page.done(page.currentVal)
        }
        Row {
            width: parent.width
            spacing: 10
            Repeater {
                model: [qsTr("Revert"), qsTr("Done")]
                NoTapAnimationStyle {
                    required property string modelData
                    required property int index
                    width: (parent.width - 10) / 2
                    Accessible.name: modelData
                    onClicked: {
                        Haptics.tap()
                        if (index === 0) { page.currentVal = page.macroVal; field.text = String(page.macroVal) }
                        else page.done(page.currentVal)
                    }
                    Rectangle {
                        width: parent.width; height: 50; radius: 25
                        color: index === 1 ? Colors.primaryColor : "white"
                        border.width: index === 1 ? 0 : 2
                        border.color: Colors.borderColor
                        Text { anchors.centerIn: parent; text: modelData; color: index === 1 ? "white" : Colors.primaryColor; font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true }
                    }
                }
            }
        }
    }
}
