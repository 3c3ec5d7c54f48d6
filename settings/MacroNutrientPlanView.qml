import QtQuick
import Brivo.Ui
import Brivo.Settings

// One card of the plan: the figure's name, a half ring and the figure with its unit
// ("150g", or no unit for calories), with a pencil saying it can be edited.
Rectangle {
    id: root

    required property string title
    required property color color
    required property int goal

    implicitWidth: 160
    implicitHeight: column.implicitHeight + 30
    radius: 10
    color: "white"
    border.width: 2
    border.color: Colors.borderColor
    Accessible.role: Accessible.StaticText
    Accessible.name: root.title + ": " + valueText.text

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 5
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: "black"
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60
            CircularProgressView {
                anchors.fill: parent
                anchors.margins: 2
                progress: 0.5
                thickness: 4
                color: root.color
            }
            Text {
                id: valueText
                anchors.centerIn: parent
                text: root.title === "Calories" ? String(root.goal) : root.goal + "g"
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: "black"
            }
        }
    }

    PencilIcon {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        color: Colors.primaryColor
    }
}
