import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Services
import Brivo.Activity
import Brivo.Capture
import Brivo.Food
import Brivo.Engagement

// The food detail page: the photo, the food's name, time and servings, four nutrient
// tiles, the health score and the ingredients, with Save, Fix Results, Share and Delete.
// Everything it does is the view model's; the page only lays it out and pushes pages.
Item {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: "Food details" + (vm.titleText.length > 0 ? ": " + vm.titleText : "")
    required property var originalFood
    required property var initialData
    required property int numPagesToPop
    required property var pathModel
    required property var selectedDay
    required property var preferences
    required property var pendingLogs
    required property var store
    // Haptics, analytics, the scheduler and the clock, from the composition root.
    required property var environment

    readonly property SetLogViewModel viewModel: vm

    SetLogViewModel {
        id: vm
        environment: page.environment
        originalFood: page.originalFood
        initialData: page.initialData
        numPagesToPop: page.numPagesToPop
        pathModel: page.pathModel
        selectedDay: page.selectedDay
        preferences: page.preferences
        pendingLogs: page.pendingLogs
        store: page.store
    }
    Component.onCompleted: vm.load()
    // Only leaving the stack ends the page's work; a page pushed above it does not.
    StackView.onRemoved: vm.cleanUp()

    AnalyticsPageTracker {
        pageName: "set_log"
        active: page.StackView.status === StackView.Active
        analytics: page.environment ? page.environment.events : null
    }

    function push(route) {
        if (page.pathModel)
            page.pathModel.append(route)
    }
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    Rectangle { anchors.fill: parent; color: "white" }

    // The photo, or a placeholder when the food has none; the card scrolls over it.
    Item {
        id: photoLayer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height / 2
        Image {
            objectName: "photo"
            visible: vm.hasPhoto
            anchors.top: parent.top
            width: parent.width
            height: Math.min(600, page.height / 2)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            source: vm.photoSource
        }
        Rectangle {
            objectName: "photoPlaceholder"
            visible: !vm.hasPhoto
            anchors.fill: parent
            color: Colors.sliderGrayColor
            Image {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -60
                width: 120
                height: 100
                source: ImageAssets.url("ForkAndKnifeImage")
                sourceSize: Qt.size(120, 100)
            }
        }
    }

    // A soft shade behind the top bar, so its white controls read on any photo.
    Rectangle {
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 190
        opacity: Math.max(0, 1 - scroller.contentY / 250)
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.5) }
            GradientStop { position: 0.38; color: Qt.rgba(0.5, 0.5, 0.5, 0.35) }
            GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
        }
    }

    // Back, the product name and the menu: first in the page, so a screen reader and Tab
    // meet them before the card, and drawn over the card that scrolls under them. Over the photo the buttons are a light veil;
    // once the white card scrolls under them they darken so they stay visible.
    // What the top bar covers of the content scrolling under it, kept clear when a control
    // the keyboard reaches is brought into view.
    readonly property real topCover: topBar.y + topBar.height
    readonly property color barButtonColor: scroller.contentY > card.y - 70 ? Qt.rgba(0, 0, 0, 0.45)
                                                                           : Qt.rgba(1, 1, 1, 0.3)
    Item {
        id: topBar
        z: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 48
        FoodButton {
            objectName: "backButton"
            Accessible.name: "Back"
            ringRadius: 27
            width: 48
            height: 48
            onClicked: page.pathModel ? page.pathModel.popTop() : undefined
            Rectangle {
                width: 48; height: 48; radius: 24
                color: page.barButtonColor
                Image { anchors.centerIn: parent; source: ImageAssets.url("BackArrow"); sourceSize: Qt.size(22, 22) }
            }
        }
        Text {
            anchors.centerIn: parent
            visible: scroller.contentY <= card.y - 70
            text: "Brivo"
            Accessible.role: Accessible.StaticText; Accessible.name: text
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.headline
            font.bold: true
        }
        FoodButton {
            id: menuButton
            objectName: "menuButton"
            Accessible.name: "More actions"
            // Tab reaches it; a click opens the menu, which takes the keyboard, without the
            // button taking it on the way (the menu gives it back to the button as it closes).
            focusPolicy: Qt.TabFocus
            anchors.right: parent.right
            ringRadius: 27
            width: 48
            height: 48
            onClicked: foodMenu.open()
            Rectangle {
                width: 48; height: 48; radius: 24
                color: page.barButtonColor
                Image { anchors.centerIn: parent; source: ImageAssets.url("Ellipsis"); sourceSize: Qt.size(22, 22) }
            }
            // The page's one menu, under the button; its item in the destructive red.
            AppMenu {
                id: foodMenu
                objectName: "foodMenu"
                title: "More actions"
                y: menuButton.height + 6
                x: menuButton.width - width
                AppMenuItem {
                    objectName: "deleteFoodItem"
                    text: "Delete Food"
                    destructive: true
                    onTriggered: {
                        foodMenu.leave()
                        vm.deleteFood()
                    }
                }
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        contentWidth: width
        contentHeight: card.y + card.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            y: 300
            width: scroller.width
            height: Math.max(cardColumn.implicitHeight + 15 + 50, scroller.height - 300 + 24)
            radius: 24
            color: "white"
            // Square bottom corners.
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 24; color: "white" }

            // Sits on the card's top edge, near its right end: drawn above the card's first
            // row, so Tab meets it before that row.
            FoodButton {
                objectName: "shareButton"
                z: 1
                Accessible.name: "Share"
                x: card.width - width - 36
                y: -16
                width: shareRow.implicitWidth + 28
                height: 36
                ringRadius: 20
                onClicked: vm.share()
                Rectangle {
                    width: parent.width
                    height: 36
                    radius: 18
                    color: "white"
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.06)
                    Row {
                        id: shareRow
                        anchors.centerIn: parent
                        spacing: 6
                        Image { anchors.verticalCenter: parent.verticalCenter; source: ImageAssets.url("Share"); sourceSize: Qt.size(16, 16) }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Share"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.subheadline
                            font.weight: Font.DemiBold
                            color: Colors.primaryColor
                        }
                    }
                }
            }

            Column {
                id: cardColumn
                x: 30
                y: 15
                width: card.width - 60
                spacing: 0

                // Bookmark and time.
                Row {
                    spacing: 10
                    height: 28
                    FoodButton {
                        objectName: "bookmarkButton"
                        Accessible.name: vm.isBookmarked ? "Remove from saved foods" : "Save to saved foods"
                        Accessible.checkable: true
                        Accessible.checked: vm.isBookmarked
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        onClicked: vm.toggleBookmark()
                        Image {
                            x: 4
                            y: 4
                            width: 20
                            height: 20
                            source: ImageAssets.url(vm.isBookmarked ? "BookmarkIcon" : "BookmarkOutlinedIcon")
                            sourceSize: Qt.size(40, 40)
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: timeLabel.implicitWidth + 16
                        height: timeLabel.implicitHeight + 6
                        radius: height / 2
                        color: Colors.inactiveColor
                        Text {
                            id: timeLabel
                            objectName: "timeText"
                            anchors.centerIn: parent
                            text: vm.timeText
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            font.family: Fonts.family
                            font.pixelSize: Fonts.caption
                            color: Colors.primaryColor
                        }
                    }
                }

                Item { width: 1; height: 12 }

                // Title and servings stepper.
                Item {
                    width: parent.width
                    height: Math.max(titleButton.height, stepper.height)
                    FoodButton {
                        id: titleButton
                        objectName: "titleButton"
                        Accessible.name: "Rename food: " + vm.titleText
                        anchors.left: parent.left
                        anchors.right: stepper.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        height: titleText.implicitHeight
                        ringRadius: 6
                        onClicked: page.push(FoodRoutes.updateNamePageLink(vm, "name"))
                        Text {
                            id: titleText
                            objectName: "titleText"
                            width: titleButton.width
                            wrapMode: Text.Wrap
                            textFormat: Text.RichText
                            text: "<b>" + page.escaped(vm.titleText) + "</b><span style=\"font-size:"
                                  + Fonts.caption + "px; color:" + (vm.suffixShown ? "#000000" : "transparent")
                                  + "\"><b> " + page.escaped(vm.suffixText) + "</b></span>"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.title2
                            color: Colors.primaryColor
                        }
                    }

                    Rectangle {
                        id: stepper
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: stepperRow.implicitWidth + 12
                        height: 40
                        radius: 16
                        color: "white"
                        border.width: 1
                        border.color: Colors.primaryColor
                        Row {
                            id: stepperRow
                            anchors.centerIn: parent
                            FoodButton {
                                objectName: "minusButton"
                                Accessible.name: "Fewer servings"
                                // The count the two buttons change is read with them.
                                Accessible.description: vm.servingsSaid
                                pressedScale: 0.8
                                width: 30
                                height: 30
                                onClicked: vm.decreaseServings()
                                Image { x: 7; y: 7; source: ImageAssets.url("SymbolMinus"); sourceSize: Qt.size(16, 16) }
                            }
                            Text {
                                objectName: "servingText"
                                width: 30
                                height: 30
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: vm.servingText
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 8
                                // A long analysed count never runs over the buttons.
                                elide: Text.ElideRight
                                font.family: Fonts.family
                                font.pixelSize: Fonts.headline
                                font.bold: true
                                color: "black"
                                Accessible.name: vm.servingsSaid
                            }
                            FoodButton {
                                objectName: "plusButton"
                                Accessible.name: "More servings"
                                Accessible.description: vm.servingsSaid
                                pressedScale: 0.8
                                width: 30
                                height: 30
                                onClicked: vm.increaseServings()
                                Image { x: 7; y: 7; source: ImageAssets.url("SymbolPlus"); sourceSize: Qt.size(16, 16) }
                            }
                        }
                    }
                }

                Item { width: 1; height: 25 }

                ShouldUseLabelScannerPanel {
                    objectName: "labelScannerHint"
                    visible: vm.showsLabelScannerHint
                    width: parent.width
                }
                Item { width: 1; height: vm.showsLabelScannerHint ? 12 : 0 }

                Grid {
                    id: tiles
                    columns: 2
                    columnSpacing: 15
                    rowSpacing: 10
                    readonly property real tileWidth: (cardColumn.width - 15) / 2
                    Repeater {
                        model: [
                            { label: "Calories", image: "Calorie", property: "caloriesTile", color: Colors.primaryColor },
                            { label: "Carbs", image: "Carbs", property: "carbsTile", color: Colors.carbsColor },
                            { label: "Protein", image: "Protein", property: "proteinTile", color: Colors.proteinColor },
                            { label: "Fat", image: "Fat", property: "fatsTile", color: Colors.fatColor }
                        ]
                        delegate: FoodButton {
                            required property var modelData
                            required property int index
                            readonly property var changes: [vm.caloriesChange, vm.carbsChange, vm.proteinChange, vm.fatsChange]
                            readonly property var tilesShown: [vm.caloriesTile, vm.carbsTile, vm.proteinTile, vm.fatsTile]
                            readonly property var outOfs: [vm.caloriesOutOf, vm.carbsOutOf, vm.proteinOutOf, vm.fatsOutOf]
                            objectName: "tile" + modelData.label
                            Accessible.name: "Edit " + modelData.label + ", " + FoodInput.macroValueText(modelData.label, tilesShown[index])
                            ringRadius: 18
                            width: tiles.tileWidth
                            height: 72
                            onClicked: page.push(FoodRoutes.fixMacroPageLink(vm, modelData.property, modelData.color,
                                                                             modelData.label, modelData.image, outOfs[index]))
                            MacroStat {
                                width: tiles.tileWidth
                                height: 72
                                name: modelData.label
                                imageName: modelData.image
                                change: changes[index]
                                value: tilesShown[index]
                                color: modelData.color
                            }
                        }
                    }
                }

                Item { width: 1; height: 10 }

                FoodButton {
                    objectName: "healthPanel"
                    visible: vm.hasHealthRating
                    Accessible.name: "Health score " + vm.healthScore + " out of 10"
                    ringRadius: 22
                    width: parent.width
                    height: visible ? 80 : 0
                    onClicked: page.push(ActivityRoutes.healthRatingPageLink(vm.healthRating))
                    HealthRatingPanel {
                        width: cardColumn.width
                        height: 80
                        healthScore: vm.healthScore
                    }
                }

                Column {
                    objectName: "ingredientsSection"
                    visible: vm.ingredients.count > 0
                    width: parent.width
                    Item { width: 1; height: 16 }
                    Text {
                        text: "Ingredients"
                        Accessible.role: Accessible.Heading; Accessible.name: text
                        font.family: Fonts.family
                        font.pixelSize: Fonts.headline
                        font.bold: true
                        color: Colors.primaryColor
                    }
                    Item { width: 1; height: 8 }
                    Grid {
                        id: ingredientGrid
                        columns: 3
                        rowSpacing: 16
                        readonly property real cellWidth: cardColumn.width / 3
                        Repeater {
                            model: vm.ingredients
                            delegate: Item {
                                required property int index
                                required property string name
                                required property int calories
                                required property bool isAdded
                                width: ingredientGrid.cellWidth
                                height: cardItem.height
                                FoodIngredientCard {
                                    id: cardItem
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(100, ingredientGrid.cellWidth - 6)
                                    name: parent.name
                                    calories: parent.calories
                                    isAdded: parent.isAdded
                                    haptics: page.environment ? page.environment.haptics : null
                                    onToggleRequested: vm.toggleIngredient(parent.index)
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 8 }
                }
            }

        }
    }

    // Why the store refused the last Save or Delete; the page stays so nothing is lost. Said
    // as a notice as it was refused; read here as text.
    Rectangle {
        objectName: "storeErrorBanner"
        visible: vm.storeError.length > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 12
        height: visible ? storeErrorText.implicitHeight + 20 : 0
        radius: 12
        color: "#FDECEC"
        Accessible.role: Accessible.StaticText
        Accessible.name: vm.storeError
        Text {
            id: storeErrorText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 10
            text: vm.storeError
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.footnote
            color: Colors.accentRed
        }
    }

    // Fix Results and Save.
    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 75
        color: "white"
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 0.5; color: Colors.fixedButtonTopBorder }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 30
            anchors.rightMargin: 30
            spacing: 12
            readonly property real share: vm.offersFixResults ? (width - spacing) / 2 : width
            FoodButton {
                objectName: "fixResultsButton"
                visible: vm.offersFixResults
                Accessible.name: "Fix Results"
                anchors.verticalCenter: parent.verticalCenter
                ringRadius: 26
                width: parent.share
                height: 50
                pressedScale: 0.97
                onClicked: page.push(FoodRoutes.fixFoodPageLink(vm.madeFood()))
                Rectangle {
                    width: parent.width; height: 50; radius: 25
                    color: "white"
                    border.width: 1
                    border.color: "black"
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Image { anchors.verticalCenter: parent.verticalCenter; source: ImageAssets.url("Star"); sourceSize: Qt.size(16, 16) }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Fix Results"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.body
                            font.weight: Font.DemiBold
                            color: "black"
                        }
                    }
                }
            }
            FoodButton {
                objectName: "saveButton"
                Accessible.name: "Save"
                anchors.verticalCenter: parent.verticalCenter
                ringRadius: 26
                width: parent.share
                height: 50
                pressedScale: 0.97
                onClicked: vm.save()
                Rectangle {
                    width: parent.width; height: 50; radius: 25
                    color: "black"
                    Text {
                        anchors.centerIn: parent
                        text: "Save"
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
        }
    }

    // The share sheet, over the page while the view model says it is showing.
    property var sharePreview: ({})
    Connections {
        target: vm
        function onShareRequested(preview) { page.sharePreview = preview }
        function onStateChanged() {
            if (vm.showingShareSheet && !sharePopup.visible)
                sharePopup.open()
            else if (!vm.showingShareSheet && sharePopup.visible)
                sharePopup.closeSheet()
        }
    }
    Popup {
        id: sharePopup
        objectName: "sharePopup"
        parent: page
        width: page.width
        height: page.height
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        // Shown and gone at once: the sheet is opaque and covers the whole page.
        enter: Transition {}
        exit: Transition {}
        onClosed: if (vm.showingShareSheet) vm.closeShareSheet()
        // The sheet goes while the popup is still on show: a loader let go of under a
        // hidden popup would have its sheet told to a reader as shown again.
        property bool closing: false
        onAboutToShow: closing = false
        onAboutToHide: closing = true
        // "Share" has the keyboard again before the sheet goes, whichever way it goes.
        function closeSheet() {
            shareTrap.giveBack()
            close()
        }
        contentItem: Loader {
            id: shareLoader
            active: sharePopup.visible && !sharePopup.closing
            focus: true
            // The keyboard stays in the sheet while it shows (its first control has it), and
            // goes back to "Share" when it closes: by Esc, a target that shared, the close
            // button. It starts once the sheet is made, which is before the popup takes the
            // focus, so it knows where the focus came from.
            FocusTrap {
                id: shareTrap
                active: sharePopup.visible && shareLoader.status === Loader.Ready
                onEscapePressed: sharePopup.closeSheet()
            }
            sourceComponent: ShareSheet {
                foodPreview: page.sharePreview
                onDismissed: sharePopup.closeSheet()
                onShared: message => { if (message !== "") shareNotice.show(message) }
            }
        }
    }
    // What a share did ("Copied", "Saved to <file>"), once the sheet has closed.
    NoticeToast {
        id: shareNotice
        objectName: "shareNotice"
    }
}
