import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// Three large options, the stored gender selected; "Save changes" hands the choice to
// the page that opened this one.
Rectangle {
    id: page

    required property var link
    required property var services
    required property var pathModel
    required property var dismissAction

    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    GenderDetailsViewModel {
        id: vm
        services: page.services
        link: page.link
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            Layout.fillWidth: true
            title: qsTr("Set Gender")
            dismissAction: page.dismissAction
        }

        Item { Layout.fillHeight: true }

        Repeater {
            model: vm.options
            TapButton {
                id: option
                required property string modelData
                readonly property bool selected: modelData === vm.gender
                objectName: "option" + modelData
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 7
                Layout.bottomMargin: 7
                text: modelData
                checkable: false
                focusRadius: 15
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: vm.select(modelData)
                Rectangle {
                    width: option.availableWidth
                    height: 60
                    radius: 15
                    color: option.selected ? Colors.primaryColor : Colors.inactiveColor
                    Behavior on color { ColorAnimation { duration: 100; easing.type: Easing.Linear } }
                    Text {
                        anchors.centerIn: parent
                        text: option.modelData
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        font.bold: option.selected
                        font.weight: option.selected ? Font.Bold : Font.Medium
                        color: option.selected ? Colors.inactiveColor : Colors.primaryColor
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        SaveChangesBar {
            Layout.fillWidth: true
            onActivated: {
                vm.saveChanges()
                page.dismissAction()
            }
        }
    }
}
