import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// The weight goal as a distance from the current weight on a ruler, with whether it means
// gaining, keeping or losing weight; "Done" hands the new goal to the opener.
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

    UpdateGoalViewModel {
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
            title: qsTr("Edit Weight Goal")
            dismissAction: page.dismissAction
        }

        Item { Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 15
            spacing: 20
            Text {
                objectName: "goalHeadline"
                Layout.alignment: Qt.AlignHCenter
                text: vm.headline
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: "black"
            }
            Text {
                objectName: "goalValue"
                Layout.alignment: Qt.AlignHCenter
                text: vm.valueText
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: "black"
                Accessible.role: Accessible.StaticText
                Accessible.name: vm.headline + ", " + text
            }
            HorizontalPicker {
                objectName: "goalRuler"
                Layout.fillWidth: true
                Layout.preferredHeight: 150
                existing: vm.existingText
                base: vm.currentWeight
                offset: vm.offset
                unit: vm.unitText
                onPicked: v => vm.offset = v
            }
        }

        Item { Layout.fillHeight: true }

        DoneBar {
            Layout.fillWidth: true
            onDone: {
                // What became of the save, said as the page goes, wherever the keyboard
                // lands: saved once the opener kept it, and why not otherwise.
                const said = vm.done()
                if (page.pathModel && said)
                    page.pathModel.say(said)
                page.dismissAction()
            }
        }
    }
}
