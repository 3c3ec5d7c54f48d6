import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Food
import Brivo.Settings

// "Select from Saved": the saved foods, by the time of day they were saved. A row logs
// its food on the selected day and closes the page; the pencil opens the food for
// editing on top of the list.
Item {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: topBar.title
    required property var savedFoodSelectedAction
    required property var editSavedFoodAction
    required property var pathModel
    required property var store
    // Haptics, analytics, the scheduler and the clock, from the composition root.
    required property var environment

    readonly property SavedFoodListViewModel viewModel: vm

    SavedFoodListViewModel {
        id: vm
        environment: page.environment
        store: page.store
    }
    // Shown again after the edit page closes: read the list afresh.
    StackView.onActivated: vm.fetch()

    function tap() {
        if (page.environment && page.environment.haptics)
            page.environment.haptics.tap()
    }
    function close() {
        if (page.pathModel)
            page.pathModel.popTop()
    }
    // The page closes once the food is logged; a refused log keeps it open with the reason.
    function logFood(food, name) {
        page.tap()
        if (typeof page.savedFoodSelectedAction === "function")
            page.savedFoodSelectedAction(food, vm)
        if (vm.errorMessage.length === 0) {
            if (page.pathModel)
                page.pathModel.say(name ? name + " logged" : "Saved food logged")
            page.close()
        } else if (page.pathModel) {
            // The page stays with its reason, which a reader hears instead of "logged".
            page.pathModel.say(vm.errorMessage)
        }
    }
    // A delete from the keyboard leaves the keyboard in the list, where it was: on the same
    // control of the row that takes the deleted one's place, else of the row before it,
    // else on the page itself once the list is empty. It moves there before the row goes,
    // so a screen reader hears one move, never the list or the page on the way.
    function deleteAt(index) {
        const focused = page.Window.activeFocusItem
        let control = ""
        for (let it = focused; it && control === ""; it = it.parent) {
            if (it === list)
                break
            if (it.objectName === "rowButton" || it.objectName === "logButton" || it.objectName === "editButton"
                    || it.objectName === "deleteButton")
                control = it.objectName === "deleteButton" ? "rowButton" : it.objectName
        }
        // Bringing the neighbour's control into view must not scroll the list: it takes
        // the deleted row's place as the row goes.
        const contentY = list.contentY
        if (control !== "") {
            const neighbour = list.itemAtIndex(index + 1) || list.itemAtIndex(index - 1)
            const target = neighbour ? findNamed(neighbour, control) : null
            const reason = InputMode.keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason
            if (target)
                target.forceActiveFocus(reason)
            else
                page.forceActiveFocus(Qt.OtherFocusReason)
        }
        const before = vm.count
        vm.removeAt(index)
        if (vm.count < before && vm.count > 0) {
            list.contentY = Math.max(0, Math.min(contentY, list.contentHeight - list.height))
            list.returnToBounds()
        }
        // Refused (the page says why): the keyboard stays on the row that is still there.
        if (vm.count === before && focused && focused.visible)
            focused.forceActiveFocus(Qt.OtherFocusReason)
        if (vm.count === before && vm.errorMessage.length > 0 && page.pathModel)
            page.pathModel.say(vm.errorMessage)
    }
    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function editFood(food) {
        page.tap()
        if (typeof page.editSavedFoodAction === "function")
            page.editSavedFoodAction(food)
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Column {
        id: header
        x: 8
        width: page.width - 16
        topPadding: 4
        ProfileTopBar {
            id: topBar
            width: parent.width
            title: "Select from Saved"
            dismissAction: () => page.close()
        }
        Text {
            leftPadding: 16
            topPadding: 20
            bottomPadding: 8
            text: "Saved list"
            Accessible.role: Accessible.Heading; Accessible.name: text
            font.family: Fonts.family
            font.pixelSize: Fonts.largeTitle
            font.bold: true
            color: Colors.primaryColor
        }
        // Why the store refused the last log or delete: said as a notice as it was refused,
        // read here as text.
        Rectangle {
            objectName: "storeErrorBanner"
            visible: vm.errorMessage.length > 0
            x: 16
            width: parent.width - 32
            height: visible ? deleteErrorText.implicitHeight + 20 : 0
            radius: 12
            color: "#FDECEC"
            Accessible.role: Accessible.StaticText
            Accessible.name: vm.errorMessage
            Text {
                id: deleteErrorText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 10
                text: vm.errorMessage
                wrapMode: Text.WordWrap
                font.family: Fonts.family
                font.pixelSize: Fonts.footnote
                color: Colors.accentRed
            }
        }
    }

    // Read as the one sentence it draws, the bookmark picture in it read as its word.
    Column {
        objectName: "emptyState"
        visible: vm.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.height + (page.height - header.height - height) / 2
        width: page.width - 48
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: "To save a food, press the bookmark button while editing a food log."
        Text {
            Accessible.ignored: true
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "To save a food, press the"
            wrapMode: Text.Wrap
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: Colors.darkerGrayText
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 25
                source: ImageAssets.url("BookmarkOutlinedIcon")
                sourceSize: Qt.size(50, 50)
            }
            Text {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: "button while editing a food log."
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.darkerGrayText
            }
        }
    }

    ListView {
        id: list
        objectName: "savedFoodsList"
        visible: vm.count > 0
        x: 8
        width: page.width - 16
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        clip: true
        model: vm
        boundsBehavior: Flickable.StopAtBounds
        delegate: SavedFoodListItemView {
            required property int index
            required property var savedFood
            width: list.width
            onLogFood: page.logFood(savedFood, name)
            onEditFood: page.editFood(savedFood)
            onDeleteFood: page.deleteAt(index)
        }
        removeDisplaced: Transition { NumberAnimation { properties: "y"; duration: 200 } }
    }
}
