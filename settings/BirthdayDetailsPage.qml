import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Settings

// Month, day and year wheels starting at the stored date of birth; "Save changes" hands
// the date to the page that opened this one. A date in the future is refused with a note.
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

    BirthdayDetailsViewModel {
        id: vm
        services: page.services
        environment: page.environment
        link: page.link
    }

    function years() {
        var list = []
        for (var y = 1900; y <= 2030; ++y)
            list.push(y)
        return list
    }
    function range(from, to) {
        var list = []
        for (var v = from; v <= to; ++v)
            list.push(v)
        return list
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ProfileTopBar {
            id: topBar
            Layout.fillWidth: true
            title: qsTr("Set Birthday")
            dismissAction: page.dismissAction
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 4
            WheelPicker {
                objectName: "monthWheel"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: qsTr("Month")
                values: page.range(1, 12)
                texts: vm.months
                value: vm.month
                onPicked: v => vm.month = v
            }
            WheelPicker {
                objectName: "dayWheel"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                label: qsTr("Day")
                values: page.range(1, vm.daysInSelectedMonth)
                value: vm.day
                onPicked: v => vm.day = v
            }
            WheelPicker {
                objectName: "yearWheel"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                label: qsTr("Year")
                values: page.years()
                value: vm.year
                onPicked: v => vm.year = v
            }
        }

        Text {
            objectName: "birthdayError"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: vm.errorMessage !== ""
            text: vm.errorMessage
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
            color: Colors.accentRed
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Item { Layout.fillHeight: true }

        SaveChangesBar {
            Layout.fillWidth: true
            dimmed: !vm.isValid
            onActivated: {
                if (vm.saveChanges())
                    page.dismissAction()
            }
        }
    }
}
