import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// The line between two rows of a card, inset 10 points at each end.
Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 10
    Layout.rightMargin: 10
    implicitHeight: 1
    color: Colors.dividerColor
}
