import QtQuick
import Brivo.Ui

// The birth date as three wheels bound to the answers: month (0 = January), day and
// year. The day wheel has the chosen month's days.
Item {
    id: page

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
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
            color: Colors.primaryColor
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: qsTr("This will be used to calibrate your custom plan.")
            wrapMode: Text.WordWrap
            font.family: Fonts.family; font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
    }

    Row {
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Wheel {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.45
            height: Math.min(200, parent.height)
            name: qsTr("Month")
            values: range(0, 11); labels: page.months; value: page.month
            onPicked: (v) => page.monthPicked(v)
        }
        Wheel {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.2
            height: Math.min(200, parent.height)
            name: qsTr("Day")
            values: range(1, page.daysInMonth); value: page.day
            onPicked: (v) => page.dayPicked(v)
        }
        Wheel {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.35
            height: Math.min(200, parent.height)
            name: qsTr("Year")
            values: range(1900, 2030); value: page.year
            onPicked: (v) => page.yearPicked(v)
        }
    }
}
