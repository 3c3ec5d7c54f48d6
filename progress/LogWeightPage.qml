import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Brivo.Ui
import Brivo.Platform

// The page for typing a new current weight: the weight it was opened with and a number
// field; "Done" hands the typed whole number to submitAction, "Revert" restores it.
Rectangle {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: heading.text

    required property int existing
    required property var submitAction
    required property var pathModel
    required property var preferences

    property int value: 0
    // An emptied field stands for 0 but keeps showing empty while the user types on.
    property bool emptied: false
    readonly property string unitText: preferences && preferences.measurementType === "metric" ? "kg" : "lbs"

    color: "white"

    Component.onCompleted: {
        weightBox.takeFocus()
        value = existing
    }

    Column {
        x: 30
        width: parent.width - 60
        spacing: 0

        Item {
            width: parent.width
            height: 64
            RoundButton {
                id: back
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                activeFocusOnTab: true
                Accessible.name: "Back"
                icon.source: ImageAssets.url("BackArrowBlack")
                icon.color: Colors.primaryColor
                icon.width: 20
                icon.height: 20
                background: Rectangle {
                    radius: 24
                    color: "#EDEDF0"
                    FocusRing { shown: back.activeFocus; radius: 27 }
                }
                onClicked: page.pathModel.popTop()
            }
        }

        Item { width: 1; height: 50 }

        Text {
            id: heading
            text: "Update Current Weight"
            font.family: Fonts.family
            font.pixelSize: Fonts.title1
            font.bold: true
            color: Colors.primaryColor
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { width: 1; height: 50 }

        Rectangle {
            width: parent.width
            height: existingRow.implicitHeight + 30
            radius: 16
            color: "white"
            border.width: 1
            border.color: Colors.borderColor

            Row {
                id: existingRow
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Rectangle {
                    width: 60
                    height: 60
                    radius: 30
                    color: Qt.rgba(0, 0, 0, 0.08)
                    IconImage {
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        sourceSize: Qt.size(52, 52)
                        source: ImageAssets.url("Dumbbell")
                        color: Colors.primaryColor
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.existing + " " + page.unitText
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.headline
                    font.bold: true
                    color: Colors.primaryColor
                }
            }
        }

        Item { width: 1; height: 30 }

        NumberBox {
            id: weightBox
            objectName: "weightField"
            width: parent.width
            label: "Weight"
            text: page.emptied ? "" : "" + page.value
            onEdited: t => {
                const digits = t.replace(/[^0-9]/g, "")
                page.emptied = digits.length === 0
                page.value = page.emptied ? 0 : parseInt(digits)
            }
            onAccepted: page.done()
        }
    }

    // The action bar, while the field has the keyboard.
    Rectangle {
        id: bar
        objectName: "actionBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 75
        color: "white"
        visible: opacity > 0
        opacity: weightBox.focused || revert.activeFocus || doneButton.activeFocus ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Linear } }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.fixedButtonTopBorder
        }

        Row {
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 12
            Button {
                id: revert
                objectName: "revertButton"
                width: (parent.width - 12) / 2
                height: 48
                activeFocusOnTab: true
                Accessible.name: "Revert"
                contentItem: Text {
                    text: "Revert"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    color: Colors.primaryColor
                }
                background: Rectangle {
                    radius: 24
                    color: "white"
                    border.width: 1
                    border.color: "black"
                    FocusRing { shown: revert.activeFocus; radius: 27 }
                }
                onClicked: {
                    Haptics.tap()
                    page.emptied = false
                    page.value = page.existing
                }
            }
            Button {
                id: doneButton
                objectName: "doneButton"
                width: (parent.width - 12) / 2
                height: 48
                activeFocusOnTab: true
                Accessible.name: "Done"
                contentItem: Text {
                    text: "Done"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    color: "white"
                }
                background: Rectangle {
                    radius: 24
                    color: doneButton.activeFocus && InputMode.keyboard ? "#333333" : "black"
                    FocusRing { shown: doneButton.activeFocus; radius: 27 }
                }
                onClicked: page.done()
            }
        }
    }

    function done() {
        Haptics.tap()
        if (page.submitAction)
            page.submitAction(page.value)
        page.pathModel.popTop()
    }
}
