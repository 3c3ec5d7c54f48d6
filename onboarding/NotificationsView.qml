import QtQuick
import Brivo.Ui

// "Reach your goals with notifications": a picture of the permission alert that is
// itself the control. Its right button asks for permission, its left one passes; either
// moves the flow on. A hand bobs under the allow button.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Reach your goals with notifications")

    signal pictureTapped(real fx, real fy)

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 5
        Item { width: 1; height: 15 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Reach your goals with notifications")
            Accessible.role: Accessible.Heading; Accessible.name: text
            font.family: Fonts.family; font.pixelSize: Fonts.title1; font.bold: true
        }
        Item { width: 1; height: 15 }
        // The pictured request is the question itself: its buttons answer it.
        Item {
            id: area
            Accessible.role: Accessible.AlertMessage
            Accessible.name: "“Brivo” Would Like to Send You Notifications"
            Accessible.description: "Notifications may include alerts, sounds and icon badges."
            x: 15
            width: parent.width - 30
            height: page.width * 372 / 816
            Rectangle {
                id: alertPicture
                anchors.fill: parent
                radius: 14
                color: "#F2F2F7"
                border.color: Colors.borderColor
                Column {
                    width: parent.width
                    y: 14
                    spacing: 4
                    Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "“Brivo” Would Like to Send You Notifications"; wrapMode: Text.WordWrap; font.family: Fonts.family; font.pixelSize: Fonts.subheadline; font.bold: true; leftPadding: 12; rightPadding: 12 }
                    Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "Notifications may include alerts, sounds and icon badges."; wrapMode: Text.WordWrap; font.family: Fonts.family; font.pixelSize: Fonts.caption; leftPadding: 12; rightPadding: 12 }
                }
                Rectangle { y: parent.height * 0.6; width: parent.width; height: 1; color: Colors.borderColor }
                Rectangle { x: parent.width / 2; y: parent.height * 0.6; width: 1; height: parent.height * 0.4; color: Colors.borderColor }
                // The two answers' words; the buttons over them carry them to a screen reader.
                Text { x: 0; y: parent.height * 0.6; width: parent.width / 2; height: parent.height * 0.4; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: "Don’t Allow"; color: "#007AFF"; font.pixelSize: Fonts.body; Accessible.ignored: true }
                Text { x: parent.width / 2; y: parent.height * 0.6; width: parent.width / 2; height: parent.height * 0.4; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: "Allow"; color: "#007AFF"; font.pixelSize: Fonts.body; font.bold: true; Accessible.ignored: true }
            }
            TapHandler {
                onTapped: (point) => page.pictureTapped(point.position.x / area.width, point.position.y / area.height)
            }
            // The two buttons of the pictured alert, for the keyboard and assistive tools.
            NoTapAnimationStyle {
                x: 0; y: area.height * 0.6; width: area.width / 2; height: area.height * 0.4
                Accessible.name: qsTr("Don’t Allow")
                onClicked: page.pictureTapped(0.25, 0.8)
            }
            NoTapAnimationStyle {
                x: area.width / 2; y: area.height * 0.6; width: area.width / 2; height: area.height * 0.4
                Accessible.name: qsTr("Allow")
                onClicked: page.pictureTapped(0.75, 0.8)
            }
        }
        Item {
            id: fingerRow
            width: parent.width
            height: 50
            property real fingerOffset: 0
            // The pointing-up hand, drawn (no emoji font can be counted on here).
            Image {
                objectName: "pointingHand"
                x: fingerRow.width * 0.69
                y: fingerRow.fingerOffset - 7
                width: 40
                height: 40
                sourceSize: Qt.size(80, 80)
                source: ImageAssets.url("PointingHand")
            }
            SequentialAnimation on fingerOffset {
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 10; duration: 1000; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 10; to: 0; duration: 1000; easing.type: Easing.InOutQuad }
            }
        }
    }
}
