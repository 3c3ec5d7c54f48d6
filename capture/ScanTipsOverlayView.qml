import QtQuick
import Brivo.Capture
import Brivo.Platform
import Brivo.Ui

// Advice before scanning: a title, a "Do" and a "Don't" example, three tips and
// "Scan now". It only reports that the user closed it.
Rectangle {
    id: view

    property int practice: CaptureCatalog.food
    // The haptics "Scan now" gives; none when null.
    property var haptics: null
    // The user closed the tips (close button or "Scan now").
    signal dismiss()

    readonly property bool forLabel: practice === CaptureCatalog.foodLabel
    // A dialog to a screen reader, under its title.
    Accessible.role: Accessible.Dialog
    Accessible.name: CaptureCatalog.title(practice)
    color: "white"
    implicitWidth: 390
    implicitHeight: 844

    // The tips take every press on their area: none reaches the camera page beneath.
    PointerBlocker {}

    Flickable {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 16
            y: 16
            width: view.width - 32
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(titleText.implicitHeight + 20, closeButton.height + 5)
                Text {
                    id: titleText
                    y: 20
                    width: parent.width - closeButton.width - 8
                    text: CaptureCatalog.title(view.practice)
                    wrapMode: Text.WordWrap
                    font.family: Fonts.family
                    font.pixelSize: Fonts.largeTitle
                    font.bold: true
                    color: Colors.primaryColor
                }
                CaptureButton {
                    id: closeButton
                    objectName: "tipsCloseButton"
                    anchors.right: parent.right
                    width: 48
                    height: 48
                    text: qsTr("Close tips")
                    // A click moves the keyboard once, back to what opened the tips.
                    focusPolicy: Qt.TabFocus
                    onClicked: view.dismiss()
                    contentItem: Rectangle {
                        radius: 24
                        color: Colors.inactiveColor
                        Text {
                            anchors.centerIn: parent
                            text: "\u2715"
                            color: Colors.grayedTextColor
                            font.pixelSize: 18
                        }
                    }
                }
            }

            Item { width: 1; height: 30 }

            Row {
                id: examples
                width: parent.width
                readonly property real columnWidth: (width - 3 * 12) / 2
                spacing: 12
                leftPadding: 6
                Repeater {
                    model: [
                        { good: true, caption: QT_TR_NOOP("Do") },
                        { good: false, caption: QT_TR_NOOP("Don't") }
                    ]
                    Column {
                        required property var modelData
                        width: examples.columnWidth
                        spacing: 8
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            Rectangle {
                                width: 30
                                height: 30
                                radius: 15
                                color: modelData.good ? Colors.primaryColor : Colors.named("PrimaryColor")
                                Text {
                                    anchors.centerIn: parent
                                    text: modelData.good ? "\u2713" : "\u2715"
                                    color: "white"
                                    font.pixelSize: 16
                                    font.bold: true
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr(modelData.caption)
                                Accessible.role: Accessible.StaticText; Accessible.name: text
                                font.family: Fonts.family
                                font.pixelSize: Fonts.title3
                                font.bold: true
                                color: Colors.primaryColor
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: width * (view.forLabel ? 1.25 : 1.0)
                            radius: 20
                            color: Colors.inactiveColor
                            clip: true
                            Image {
                                anchors.fill: parent
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                anchors.topMargin: 16
                                anchors.bottomMargin: view.forLabel ? 0 : 16
                                fillMode: Image.PreserveAspectFit
                                sourceSize: Qt.size(320, 400)
                                source: ImageAssets.url(modelData.good ? CaptureCatalog.doImage(view.practice)
                                                                       : CaptureCatalog.dontImage(view.practice))
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 25 }

            Text {
                leftPadding: 16
                text: qsTr("General tips:")
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                font.weight: Font.DemiBold
                color: Colors.primaryColor
            }

            // As wide as its longest line, at the leading edge.
            Rectangle {
                objectName: "tipsBox"
                width: tipLines.implicitWidth + 32
                height: tipLines.implicitHeight + 20
                radius: 20
                color: Colors.inactiveColor
                Column {
                    id: tipLines
                    x: 16
                    y: 10
                    spacing: 10
                    Repeater {
                        model: CaptureCatalog.tips(view.practice)
                        Text {
                            id: tipLine
                            required property string modelData
                            TextMetrics { id: natural; font: tipLine.font; text: tipLine.text }
                            // A line longer than the page wraps inside the box.
                            width: Math.min(Math.ceil(natural.advanceWidth) + 1, view.width - 64)
                            text: qsTr("\u2022 %1").arg(modelData)
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            wrapMode: Text.WordWrap
                            font.family: Fonts.family
                            font.pixelSize: Fonts.body
                            color: Colors.primaryColor
                        }
                    }
                }
            }
        }
    }

    FixedButtonBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 90

        CaptureButton {
            id: scanNow
            objectName: "scanNowButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            height: 58
            text: qsTr("Scan now")
            focusPolicy: Qt.TabFocus
            focusRadius: 30
            onClicked: {
                if (view.haptics)
                    view.haptics.tap()
                view.dismiss()
            }
            contentItem: Rectangle {
                radius: 30
                color: Colors.primaryColor
                Text {
                    anchors.centerIn: parent
                    text: scanNow.text
                    color: "white"
                    font.family: Fonts.family
                    font.pixelSize: 17
                    font.bold: true
                }
            }
        }
    }
}
