import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.Ui
import Brivo.Platform

// The full-screen page that says the device is offline. "Continue" gives a light tap
// and leaves the page; it neither retries nor tests the connection itself.
Item {
    id: root

    // How the presenter takes the page away; by default it is popped off its StackView.
    property var dismissAction: null
    // Emitted whenever "Continue" leaves the page.
    signal dismissed()

    implicitWidth: 390
    implicitHeight: 844

    function dismiss() {
        if (typeof root.dismissAction === "function")
            root.dismissAction()
        else if (root.StackView.view && root.StackView.view.currentItem === root)
            root.StackView.view.pop()
        dismissed()
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Column {
        id: message
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48 + 2 * 16
            height: width
            radius: width / 2
            color: Colors.inactiveColor

            Image {
                anchors.centerIn: parent
                width: 48
                height: 48
                sourceSize: Qt.size(96, 96)
                source: ImageAssets.url("WifiError")
                smooth: true
            }
        }

        Item { width: 1; height: 20 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Whoops!")
            font.family: Fonts.family
            font.pixelSize: Fonts.title1
            font.bold: true
            color: Colors.primaryColor
        }

        Item { width: 1; height: 15 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, message.width)
            text: qsTr("No internet connection found. Check your connection and try again.")
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.headline
            color: Colors.primaryColor
        }
    }

    FixedButtonBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 90

        AbstractButton {
            id: continueButton
            objectName: "continueButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            height: 58
            padding: 0
            focusPolicy: Qt.NoFocus

            contentItem: Text {
                text: qsTr("Continue")
                color: "white"
                opacity: continueButton.pressed ? 0.7 : 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Fonts.family
                font.pixelSize: 17
                font.bold: true
                Behavior on opacity {
                    NumberAnimation { duration: 100 }
                }
            }
            background: Rectangle {
                radius: 30
                color: Colors.primaryColor
            }

            onClicked: {
                Haptics.impact(Haptics.Light)
                root.dismiss()
            }
        }
    }
}
