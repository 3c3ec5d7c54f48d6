import QtQuick
import QtQuick.Templates as T
import Brivo.App
import Brivo.Ui

// The main view's bottom bar: three tabs and the round log button at the trailing edge.
Item {
    id: bar
    required property MainViewModel viewModel

    CustomTabBarModel {
        id: model
        context: AppContext
        tab: bar.viewModel.tab
    }

    readonly property var tabs: [
        { title: "Home", image: "home" },
        { title: "Analytics", image: "analytics" },
        { title: "Settings", image: "settings" }
    ]

    // The bar row, 60 high, 30 above the bottom edge.
    Rectangle {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        height: 60
        color: "white"

        // Under the bar down to the screen's edge, as the white background extends there.
        Rectangle {
            anchors.top: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 30
            color: "white"
        }
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 16
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#00000000" }
                GradientStop { position: 1.0; color: "#0D000000" }
            }
        }
        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 0.5
            color: Colors.fixedButtonTopBorder
        }

        // The phone's spacing (40 before the first tab, 50 between tabs) while it fits
        // left of the log button; a narrower window closes the gaps up, and a wide one
        // spreads the tabs evenly over the bar instead of bunching them at the left.
        Row {
            id: tabRow
            readonly property real room: logButton.x - 12
            readonly property real tabsWidth: {
                var sum = 0
                for (var i = 0; i < tabRepeater.count; ++i)
                    sum += tabRepeater.itemAt(i) ? tabRepeater.itemAt(i).width : 0
                return sum
            }
            readonly property bool fitsPhoneLayout: 40 + tabsWidth + 2 * 50 <= room
            readonly property bool wide: bar.width > 600
            readonly property real cell: room / 3
            x: wide ? Math.max(0, (cell - (tabRepeater.itemAt(0) ? tabRepeater.itemAt(0).width : 0)) / 2)
                    : fitsPhoneLayout ? 40 : Math.max(8, Math.min(40, (room - tabsWidth) / 4))
            height: parent.height
            spacing: wide ? Math.max(50, (room - 2 * x - tabsWidth) / 2)
                          : fitsPhoneLayout ? 50 : Math.max(4, (room - x - tabsWidth) / 2)
            Repeater {
                id: tabRepeater
                model: bar.tabs
                // A page tab to a reader, checked while its page shows.
                T.TabButton {
                    id: tabButton
                    required property var modelData
                    required property int index
                    objectName: "tab" + modelData.title
                    readonly property bool selected: bar.viewModel.tab === index
                    width: Math.max(icon.width, label.implicitWidth)
                    height: parent.height
                    padding: 0
                    // Tab reaches it; a click selects the tab without taking the keyboard.
                    focusPolicy: Qt.TabFocus
                    // Checked only by the page it shows: a press selects the tab through
                    // activate(), never by checking the button itself.
                    checkable: false
                    checked: selected
                    Accessible.name: modelData.title
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: activate()
                    function activate() {
                        model.selectTab(tabButton.index)
                        bar.viewModel.tab = tabButton.index
                    }
                    FocusRing { shown: tabButton.activeFocus }
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Image {
                            id: icon
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 30
                            height: 30
                            sourceSize: Qt.size(30, 30)
                            fillMode: Image.PreserveAspectFit
                            source: "qrc:/qt/qml/Brivo/App/assets/" + tabButton.modelData.image
                                    + (tabButton.selected ? "_selected" : "_outline") + ".svg"
                        }
                        Text {
                            id: label
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tabButton.modelData.title
                            font: Fonts.relativeCaption()
                            color: tabButton.selected ? Colors.primaryColor : Colors.grayedTextColor
                        }
                    }
                }
            }
        }
    }

    // The log button: 60 x 60, 30 from the right edge and 12 from the bottom.
    T.AbstractButton {
        id: logButton
        objectName: "logButton"
        anchors.right: parent.right
        anchors.rightMargin: 30
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: 60
        height: 60
        padding: 0
        // Tab reaches it, and a click gives it the keyboard too (without a ring), so Esc on
        // the popup or the camera it opens brings the keyboard back here.
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Log food"
        onClicked: model.logButtonTapped()
        background: Rectangle {
            radius: 30
            color: Colors.primaryColor
            FocusRing { shown: logButton.activeFocus; radius: 33 }
        }
        contentItem: Item {
            Text {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -2
                text: "+"
                color: "white"
                font.family: Fonts.family
                font.pixelSize: 34
            }
        }
    }
}
