import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Brivo.Ui
import Brivo.Platform
import Brivo.Services
import Brivo.Settings
import Brivo.Ring

// The settings tab: the profile summary, links to personal details and goals, the
// burned-calories switch, the widget previews with their instructions, the legal links,
// account deletion and the version.
Item {
    id: page

    required property var auth
    required property var deleteAccount
    required property var pathModel
    // The selected day's totals (a SummaryData), or null: every total counts 0.
    property var summaryData: null
    required property SettingsServices services
    required property AppEnvironment environment

    implicitWidth: 390
    implicitHeight: 844

    ProfileViewModel {
        id: vm
        services: page.services
        environment: page.environment
        summary: page.summaryData
    }
    readonly property ProfileViewModel viewModel: vm
    // The main view enables the tab while it is the one shown.
    onEnabledChanged: if (enabled) vm.appeared()
    Component.onCompleted: if (enabled && visible) vm.appeared()
    property bool showWidgetInfoSheet: false

    Image {
        anchors.fill: parent
        source: ImageAssets.url("DarkGradient")
        fillMode: Image.PreserveAspectCrop
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        // 65 points under the footer, plus the tab bar that lies over the page's foot.
        contentHeight: column.implicitHeight + 15 + 65 + 90
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 30
            y: 15
            width: scroll.width - 60
            spacing: 32

            Text {
                text: qsTr("Settings")
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: "black"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 20
                Repeater {
                    model: [
                        { label: qsTr("Age"), value: vm.ageText },
                        { label: qsTr("Height"), value: vm.heightText },
                        { label: qsTr("Current weight"), value: vm.weightText }
                    ]
                    RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.label + ": " + modelData.value
                        Text {
                            text: parent.modelData.label
                            font.family: Fonts.family
                            font.pixelSize: Fonts.body
                            color: "black"
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: parent.modelData.value
                            textFormat: Text.PlainText
                            font.family: Fonts.family
                            font.pixelSize: Fonts.body
                            font.bold: true
                            color: "black"
                        }
                    }
                }
            }

            Separator { Layout.fillWidth: true }

            SectionHeading { text: qsTr("Customization") }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                ProfilePageLink {
                    objectName: "personalDetailsRow"
                    Layout.fillWidth: true
                    text: qsTr("Personal details")
                    path: SettingsRoutes.personalDetailsPageLink()
                    pathModel: page.pathModel
                    RowText { text: qsTr("Personal details") }
                }
                ProfilePageLink {
                    objectName: "adjustGoalsRow"
                    Layout.fillWidth: true
                    text: qsTr("Adjust goals")
                    path: SettingsRoutes.adjustGoalsPageLink()
                    pathModel: page.pathModel
                    Column {
                        spacing: 5
                        RowText { text: qsTr("Adjust goals") }
                        RowText { text: qsTr("Calories, carbs, fats, and protein"); font.pixelSize: Fonts.caption }
                    }
                }
            }

            SectionHeading { text: qsTr("Preferences") }

            RowLayout {
                Layout.fillWidth: true
                Column {
                    Layout.fillWidth: true
                    spacing: 5
                    RowText { text: qsTr("Burned Calories") }
                    RowText { text: qsTr("Add burned calories to daily goal"); font.pixelSize: Fonts.caption }
                }
                ToggleSwitch {
                    objectName: "burnedCaloriesSwitch"
                    text: qsTr("Add burned calories to daily goal")
                    isOn: vm.isBurnedCalories
                    onSwitched: on => vm.isBurnedCalories = on
                }
            }

            Separator { Layout.fillWidth: true }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    SectionHeading { text: qsTr("Widgets") }
                    Item { Layout.fillWidth: true }
                    TapButton {
                        objectName: "howToAddButton"
                        text: qsTr("How to add?")
                        onClicked: page.showWidgetInfoSheet = true
                        RowText { text: qsTr("How to add?"); font.pixelSize: Fonts.callout }
                    }
                }

                // The two previews, from the window's edge 20 in: side by side where both fit,
                // else the medium one under the small one, drawn smaller where the window is
                // narrower than it, so neither runs past the window's edge.
                Item {
                    id: strip
                    Layout.fillWidth: true
                    Layout.leftMargin: -30
                    Layout.rightMargin: -30
                    Layout.preferredHeight: cards.height + 16

                    Flow {
                        id: cards
                        objectName: "widgetPreviews"
                        x: 30 - 10
                        y: 8
                        width: Math.max(0, strip.width - 2 * x)
                        spacing: 8

                        TapButton {
                            objectName: "smallWidgetPreview"
                            pressedScale: 0.95
                            focusRadius: 22
                            text: qsTr("Small widget preview: %1 calories %2").arg(vm.caloriesLeftText)
                                      .arg(vm.figures.over ? qsTr("over") : qsTr("left"))
                            onClicked: page.showWidgetInfoSheet = true
                            Rectangle {
                                width: 143
                                height: 150
                                radius: 22
                                color: Colors.widgetBackground
                                border.width: 1
                                border.color: Qt.rgba(0, 0, 0, 0.08)
                                SettingsGeneralInfoWidgetView {
                                    anchors.fill: parent
                                    anchors.margins: 6
                                    figures: vm.figures
                                }
                            }
                        }

                        TapButton {
                            id: mediumPreview
                            objectName: "mediumWidgetPreview"
                            // The card's own 338 points, or as much of them as the row has.
                            readonly property real fit: Math.min(1, cards.width / 338)
                            pressedScale: 0.95
                            focusRadius: 22 * fit
                            text: qsTr("Medium widget preview: %1 calories %2").arg(vm.caloriesLeftText)
                                      .arg(vm.figures.over ? qsTr("over") : qsTr("left"))
                            onClicked: page.showWidgetInfoSheet = true
                            Item {
                                width: 338 * mediumPreview.fit
                                height: 150 * mediumPreview.fit
                                Rectangle {
                                    objectName: "mediumWidgetCard"
                                    width: 338
                                    height: 150
                                    scale: mediumPreview.fit
                                    transformOrigin: Item.TopLeft
                                    radius: 22
                                    color: Colors.widgetBackground
                                    border.width: 1
                                    border.color: Qt.rgba(0, 0, 0, 0.08)
                                    DetailInfoCaloriesView {
                                        x: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        circleSize: 100
                                        widgetData: vm.figures
                                        availableWidth: tiles.x - x - 8
                                    }
                                    Column {
                                        id: tiles
                                        anchors.right: parent.right
                                        anchors.rightMargin: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 6
                                        WidgetShortcutTile { label: qsTr("Scan Food"); icon: "ScanFoodIcon"; shadowRadius: 0.5 }
                                        WidgetShortcutTile { label: qsTr("Barcode"); icon: "BarcodeIcon"; shadowRadius: 1.0 }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Separator { Layout.fillWidth: true }

            // The desktop has no system settings for notifications: the user's answer to
            // the reminders lives here (after the widgets, whose previews keep their place).
            RowLayout {
                Layout.fillWidth: true
                Column {
                    Layout.fillWidth: true
                    spacing: 5
                    RowText { text: qsTr("Reminders") }
                    RowText {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: qsTr("Meals each day, weight each week")
                        font.pixelSize: Fonts.caption
                    }
                }
                ToggleSwitch {
                    objectName: "remindersSwitch"
                    text: qsTr("Reminders: meals each day, weight each week")
                    isOn: vm.remindersEnabled
                    onSwitched: on => vm.remindersEnabled = on
                }
            }

            Separator { Layout.fillWidth: true }

            SectionHeading { text: qsTr("Legal") }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                ProfilePageWebLink {
                    Layout.fillWidth: true
                    text: qsTr("Terms and Conditions")
                    url: vm.termsUrl
                    openAction: vm.openLink
                    RowText { text: qsTr("Terms and Conditions") }
                }
                ProfilePageWebLink {
                    Layout.fillWidth: true
                    text: qsTr("Privacy Policy")
                    url: vm.privacyUrl
                    openAction: vm.openLink
                    RowText { text: qsTr("Privacy Policy") }
                }
                ProfilePageWebLink {
                    Layout.fillWidth: true
                    text: qsTr("Support Email")
                    url: vm.supportUrl
                    openAction: vm.openLink
                    RowText { text: qsTr("Support Email") }
                }
                ProfilePageLinkButton {
                    objectName: "deleteAccountRow"
                    Layout.fillWidth: true
                    text: qsTr("Delete Account")
                    rowAction: function() { page.deleteAccount.showingOverlay = true }
                    RowText { text: qsTr("Delete Account") }
                }
            }

            Text {
                text: vm.versionText
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: "black"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Tab moves through the rows: the page scrolls so that the focused control shows.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.activeFocusItem
            if (!item || !page.visible)
                return
            let ancestor = item.parent
            while (ancestor && ancestor !== column)
                ancestor = ancestor.parent
            if (!ancestor)
                return
            const top = item.mapToItem(column, 0, 0).y + column.y
            const bottom = top + item.height
            const visibleHeight = scroll.height - 100
            if (top < scroll.contentY)
                scroll.contentY = Math.max(0, top - 16)
            else if (bottom > scroll.contentY + visibleHeight)
                scroll.contentY = Math.min(scroll.contentHeight - scroll.height, bottom - visibleHeight + 16)
        }
    }

    // What a link that did not open, or a switch the file could not take, says; it fades
    // after a few seconds.
    NoticeToast {
        id: notice
        objectName: "linkNotice"
    }
    Connections {
        target: vm
        function onLinkErrorChanged() { if (vm.linkError !== "") notice.show(vm.linkError) }
        function onNotSaved(reason) { notice.show(qsTr("Not saved: %1").arg(reason)) }
    }

    // The instructions sheet, 430 points high, over a dimmed window. It lies on the
    // window's content, so that the main view's tab bar does not cover its foot.
    Loader {
        parent: page.Window.window ? page.Window.window.contentItem : page
        anchors.fill: parent
        z: 10
        active: page.showWidgetInfoSheet
        sourceComponent: Item {
            id: sheetLayer
            // Whichever way the sheet closes, the keyboard goes back to "How to add?" first.
            function close() {
                trap.giveBack()
                page.showWidgetInfoSheet = false
            }
            // The keyboard stays in the sheet; Esc closes it.
            FocusTrap {
                id: trap
                active: sheetLayer.visible
                onEscapePressed: sheetLayer.close()
            }
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: 0.3
                // A click beside the sheet closes it; "Done" and Esc do the same. No press
                // reaches the page beneath.
                PointerBlocker {
                    onClicked: mouse => { if (mouse.button === Qt.LeftButton) sheetLayer.close() }
                }
            }
            WidgetInfoSheet {
                id: sheet
                objectName: "widgetInfoSheet"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Math.min(0, -drag.translation.y)
                height: Math.min(430, parent.height - 40)
                radius: 16
                dismissAction: function() { sheetLayer.close() }
                // Presses on the sheet's own empty area stay on it (the backdrop would
                // close it); swiping down there closes the sheet, as Esc does.
                PointerBlocker {
                    z: -1
                    DragHandler {
                        id: drag
                        target: null
                        yAxis.enabled: true
                        xAxis.enabled: false
                        onActiveChanged: if (!active && translation.y > 100) sheetLayer.close()
                    }
                }
                Shortcut {
                    sequences: [StandardKey.Back]
                    onActivated: sheetLayer.close()
                }
            }
        }
    }
}
