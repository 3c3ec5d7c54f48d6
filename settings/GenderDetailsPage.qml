import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// Three large options, the stored gender selected; "Save changes" hands the choice to
// the page that opened this one.
Rectangle {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title

    required property var link
    required property var services
    required property var environment
    required property var pathModel
    required property var dismissAction

    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    GenderDetailsViewModel {
        id: vm
        services: page.services
        environment: page.environment
        link: page.link
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            id: topBar
            Layout.fillWidth: true
            title: qsTr("Set Gender")
            dismissAction: page.dismissAction
        }

        Item { Layout.fillHeight: true }

        Repeater {
            model: vm.options
            OptionRow {
                required property string modelData
                objectName: "option" + modelData
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                option: modelData
                selected: modelData === vm.gender
                // The view model gives the tap's haptic.
                haptic: false
                onChosen: vm.select(modelData)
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
