import QtQuick
import Brivo.Ui

// A one-point line across the column in "DividerColor".
Rectangle {
    implicitWidth: 300
    implicitHeight: 1
    color: Colors.dividerColor
}
