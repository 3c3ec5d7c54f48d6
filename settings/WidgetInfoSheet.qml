import QtQuick
import QtQuick.Layouts
import Brivo.Ui
import Brivo.Platform
import Brivo.Settings

// The sheet that explains in three swipeable steps how to add the widget, with "Done"
// at the bottom. It starts at the first step each time it is made.
Rectangle {
    id: root

    // Closes the sheet; "Done" gives its light tap first.
    property var dismissAction: null
    property int currentPage: pager.currentIndex

    implicitWidth: 390
    implicitHeight: 430
    color: "white"
    // A dialog to a screen reader, under its title.
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Add the overview widget")

    function dismiss() {
        if (typeof root.dismissAction === "function")
            root.dismissAction()
    }

    readonly property var steps: [
        // On the desktop a widget is a small window of its own, started from its desktop
        // entry ("Brivo General Info", "Brivo Detail Info").
        { detail: qsTr("Open your desktop's app menu and search for Brivo"), imageName: "WidgetInfoPage1" },
        { detail: qsTr("Pick Brivo General Info or Brivo Detail Info"), imageName: "WidgetInfoPage2" },
        { detail: qsTr("The widget opens in a small window of its own"), imageName: "WidgetInfoPage3" }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 8

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            // 343 points where the sheet has room; the "Done" bar keeps its height.
            Layout.fillHeight: true
            Layout.maximumHeight: 343
            radius: 8
            color: Colors.nearToWhiteColor
            clip: true

            ListView {
                id: pager
                objectName: "widgetPager"
                x: 0
                y: 12
                width: parent.width
                height: 160
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 200
                model: root.steps
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("Steps to add the widget")
                Keys.onLeftPressed: decrementCurrentIndex()
                Keys.onRightPressed: incrementCurrentIndex()
                delegate: Item {
                    required property int index
                    required property var modelData
                    width: pager.width
                    height: pager.height
                    WidgetInnerView {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        index: parent.index
                        detail: parent.modelData.detail
                        imageName: parent.modelData.imageName
                    }
                }
            }

            // Around the steps, inside them: the panel clips at their edge.
            FocusRing {
                anchors.fill: pager
                anchors.margins: 3
                radius: 6
                shown: pager.activeFocus
            }

            TabDots {
                anchors.horizontalCenter: parent.horizontalCenter
                id: dots
                y: pager.y + pager.height + 12
                currentPage: pager.currentIndex
                totalPage: 3
            }

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                y: dots.y + dots.height + 16
                spacing: 10
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: qsTr("Add the overview widget")
                    Accessible.role: Accessible.Heading; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.title1
                    font.bold: true
                    color: Colors.accentColor
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: qsTr("Follow the steps above to add the overview widget")
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    font.weight: Font.Medium
                    color: Colors.accentColor
                }
            }
        }

        TapButton {
            id: done
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.leftMargin: 30
            Layout.rightMargin: 30
            Layout.bottomMargin: 12
            text: qsTr("Done")
            focusRadius: 25
            onClicked: {
                Haptics.impact(Haptics.Light)
                root.dismiss()
            }
            Rectangle {
                width: done.availableWidth
                height: 50
                radius: 25
                color: Colors.accentColor
                Text {
                    anchors.centerIn: parent
                    text: qsTr("Done")
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    font.bold: true
                    color: "white"
                }
            }
        }
    }
}
