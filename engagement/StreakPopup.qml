import QtQuick

// Placeholder for the streak popup: shows its name and the award text.
Item {
    id: popup
    required property string awardText
    required property string lostText
    required property var streak

    Rectangle { anchors.fill: parent; color: "black"; opacity: 0.4 }
    MouseArea { anchors.fill: parent; onClicked: popup.streak.showPopup = false }
    Rectangle {
        anchors.centerIn: parent
        width: 320; height: 180; radius: 20
        color: "white"
        Column {
            anchors.centerIn: parent
            spacing: 8
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "StreakPopup"; font.pixelSize: 20; font.weight: Font.DemiBold }
            Text { width: 280; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; text: popup.awardText; font.pixelSize: 14 }
        }
    }
}
