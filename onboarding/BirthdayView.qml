import QtQuick
import Brivo.Ui

// The birth date as three wheels bound to the answers: month (0 = January), day and
// year. The day wheel has the chosen month's days.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("When were you born?")
    Accessible.description: qsTr("This will be used to calibrate your custom plan.")

    function range(from, to) {
        const list = []
        for (let v = from; v <= to; ++v)
            list.push(v)
        return list
    }

    required property int month
    required property int day
    required property int year
    required property int daysInMonth
    required property var months
    signal monthPicked(int value)
    signal dayPicked(int value)
    signal yearPicked(int value)

    Column {
        id: head
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            text: qsTr("When were you born?")
            Accessible.role: Accessible.Heading; Accessible.name: text
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: qsTr("This will be used to calibrate your custom plan.")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
    }

    Row {
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        WheelPicker {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.45
            height: Math.min(200, parent.height)
            label: qsTr("Month")
            values: page.range(0, 11); texts: page.months; value: page.month
            onPicked: (v) => page.monthPicked(v)
        }
        WheelPicker {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.2
            height: Math.min(200, parent.height)
            label: qsTr("Day")
            values: page.range(1, page.daysInMonth); value: page.day
            onPicked: (v) => page.dayPicked(v)
        }
        WheelPicker {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.35
            height: Math.min(200, parent.height)
            label: qsTr("Year")
            values: page.range(1900, 2030); value: page.year
            onPicked: (v) => page.yearPicked(v)
        }
    }
}
