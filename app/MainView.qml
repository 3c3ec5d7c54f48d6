import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brivo.App
import Brivo.Activity
import Brivo.Capture
import Brivo.Engagement
import Brivo.Food
import Brivo.Home
import Brivo.Onboarding
import Brivo.Progress
import Brivo.Services
import Brivo.Settings
import Brivo.Ui

// The signed-in user's screen: the three tabs with the tab bar and the popups, and the
// navigation stack that follows the path model; the route table that the features fill
// says which page each route value opens.
Rectangle {
    id: root
    required property UserAuthModel auth
    color: Colors.mainBackgroundColor

    readonly property MainViewModel viewModel: vm
    readonly property PathModel pathModel: vm.pathModel
    readonly property StackView stack: navStack
    readonly property DefaultWeightLogsViewModel weightLogs: AppContext.weightLogs
    // Page transitions animate; a check that walks every page turns them off.
    property bool animated: true

    MainViewModel { id: vm; context: AppContext }

    // The view itself has the keyboard as the app arrives, and whenever nothing on it has:
    // a screen reader meets it under the name of the tab on show.
    Accessible.role: Accessible.Pane
    Accessible.name: tabPageName
    readonly property string tabPageName: ["Home", "Analytics", "Settings"][vm.tab] + " page"
    DeleteAccountViewModel { id: deleteAccountModel }
    readonly property DeleteAccountViewModel deleteAccount: deleteAccountModel
    readonly property StreakViewModel streakModel: AppContext.streak

    // The day's log follows this view's selected day from the moment it shows.
    Component.onCompleted: {
        AppContext.dailyLogs.selectedDay = vm.selectedDay
        AppContext.dailyLogs.start()
    }

    readonly property string awardText: "You’re on fire! Every day matters for hitting your goal!"
    readonly property string lostText: "Don’t give up. Log your meals today to get back on track!"

    StackView {
        id: navStack
        anchors.fill: parent
        initialItem: rootContent
    }
    // Where the keyboard falls when a control that has it is disabled (a failed card
    // retried): a reader meets the page, not an unnamed pane. Named once the first frame
    // is up, before any control can be.
    FrameShown { id: frame }
    Binding { target: frame.shown ? navStack : null; property: "Accessible.name"; value: root.tabPageName }

    // The keyboard while nothing else has it is the main view's own: the scroll keys that
    // no control took move the page on show (the top page, or the tab's page), so content
    // without a control is reached too; a control that takes the focus is brought into
    // view, clear of the tab bar on the tabs.
    focus: true
    readonly property real bottomCover: navStack.depth === 1 ? 100 : 0
    // A pushed page whose top bar floats over its content says how tall it is (topCover).
    readonly property real topCover: navStack.depth > 1 && navStack.currentItem
                                     && navStack.currentItem.topCover !== undefined ? navStack.currentItem.topCover : 0
    Keys.onPressed: event => {
        if (event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier))
            return
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            // Tab from what is no stop itself (a page that has just come in holds the
            // keyboard) would otherwise start again from the window's first control, which
            // while a page slides in lies on the page it covers. It goes on from where the
            // keyboard is, within the page on show.
            if (root.tabWithinPage(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)))
                event.accepted = true
            return
        }
        const area = navStack.depth > 1 ? navStack.currentItem
                                         : navStack.currentItem ? navStack.currentItem.currentTab : null
        if (area && Scrolling.scrollByKey(area, event.key, root.bottomCover))
            event.accepted = true
    }
    // A control a click gives the keyboard is where the pointer is: the page stays under
    // it, so the next click lands where the user aims (a food's ingredient left out by its
    // ×, then the servings' +).
    Connections {
        target: root.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (item && item !== root && root.isInside(root, item) && !InputMode.pointerHeld())
                Scrolling.reveal(item, root.bottomCover, root.topCover)
        }
    }

    Component {
        id: rootContent
        // A scope, so that the stack's focus on it as it comes back on top keeps the
        // control inside that has the keyboard.
        FocusScope {
            // The tab page on show, where the scroll keys go.
            readonly property Item currentTab: vm.tab === 0 ? homeTab : vm.tab === 1 ? infoTab.item : profileTab.item
            HomePage {
                id: homeTab
                anchors.fill: parent
                bottomCover: root.bottomCover
                pendingViewModel: AppContext.pendingLogs
                pathModel: vm.pathModel
                selectedDay: vm.selectedDay
                dailyLogs: AppContext.dailyLogs
                streak: root.streakModel
                widgets: AppContext.widgetCenter
                environment: AppContext.environment
                services: AppContext.homeServices
                opacity: vm.tab === 0 ? 1 : 0
                enabled: vm.tab === 0
                // Not only transparent: a screen reader meets only the tab on show.
                visible: vm.tab === 0
                AnalyticsPageTracker {
                    analytics: AppContext.analytics
                    pageName: "home"
                    active: navStack.depth === 1 && !CameraOpenStatusViewModel.showLogWithText
                }
            }
            // The other tabs, the streak popup and the sheets below are built the first
            // time they are wanted, from their files: the first frame builds the home
            // tab and the bar only. Each tab page takes its inputs as it is created.
            OnDemandLoader {
                id: infoTab
                anchors.fill: parent
                page: "qrc:/qt/qml/Brivo/Progress/InfoPage.qml"
                inputs: ({
                    objectName: "infoPage",
                    pathModel: vm.pathModel,
                    weightModel: root.weightLogs,
                    preferences: AppContext.preferences,
                    store: AppContext.store,
                    environment: AppContext.environment
                })
                wanted: vm.tab === 1
                opacity: vm.tab === 1 ? 1 : 0
                enabled: vm.tab === 1
                visible: vm.tab === 1
            }
            OnDemandLoader {
                id: profileTab
                anchors.fill: parent
                page: "qrc:/qt/qml/Brivo/Settings/ProfilePage.qml"
                inputs: ({
                    auth: root.auth,
                    deleteAccount: deleteAccountModel,
                    pathModel: vm.pathModel,
                    services: AppContext.settings,
                    environment: AppContext.environment,
                    summaryData: AppContext.dailyLogs.summaryData
                })
                wanted: vm.tab === 2
                opacity: vm.tab === 2 ? 1 : 0
                enabled: vm.tab === 2
                visible: vm.tab === 2
            }
            CustomTabBar {
                anchors.fill: parent
                viewModel: vm
            }
            OnDemandLoader {
                anchors.fill: parent
                page: "qrc:/qt/qml/Brivo/Engagement/StreakPopup.qml"
                inputs: ({
                    awardText: root.awardText,
                    lostText: root.lostText,
                    streak: root.streakModel
                })
                wanted: root.streakModel.showPopup
                opacity: root.streakModel.showPopup ? 1 : 0
                enabled: root.streakModel.showPopup
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
            }
        }
    }

    // The control that had the keyboard when each page was covered by the next one, by
    // the covered page's index, and the stop after it: closing the page above gives the
    // control the focus back, or the stop after it when what the page did removed the
    // control (a deleted food's row).
    property var focusBeforePush: []
    property var stopAfterBeforePush: []
    // The key of that control, where it has one (a log row's entry): a row the page hid
    // (a food being corrected) has the keyboard again when it shows again.
    property var keyBeforePush: []

    // Carries out the path's stack steps: keeps the pages still on the path, pops the
    // rest and pushes the new ones, each page asked of the route table.
    function applySteps(keep, push) {
        var popped = navStack.depth - 1 - keep
        if (popped > 0) {
            // The pages that go are hidden first, everything on them: a reader is told they
            // went before it hears where the keyboard lands, and nothing of them is told
            // as shown again as they are destroyed. The page beneath slides back in.
            for (let i = keep + 1; i < navStack.depth; ++i)
                Unloading.hide(navStack.get(i))
            // The control to come back to takes the keyboard before the page above it goes,
            // so it never rests on the stack in between (an unnamed pane to a reader); its
            // page is on show again first.
            if (push.length === 0) {
                navStack.get(keep).visible = true
                prepareFocus(keep)
            }
            navStack.pop(navStack.get(keep), popped > 1 || !animated ? StackView.Immediate : StackView.PopTransition)
            if (push.length === 0)
                restoreFocus(keep)
        }
        focusBeforePush.length = navStack.depth
        stopAfterBeforePush.length = navStack.depth
        keyBeforePush.length = navStack.depth
        if (push.length > 0) {
            // What opened it: the control with the keyboard, or the one a screen reader's
            // Press reached.
            let focused = InputMode.opener(root.Window.activeFocusItem)
            // Pushed by a card of the log-food popup, which let the keyboard rest until the
            // page takes it: the page, once closed, gives it back to what opened the popup.
            if (KeyboardRest.isRest(focused))
                focused = KeyboardRest.returnTo(focused)
            focusBeforePush[navStack.depth - 1] = focused
            stopAfterBeforePush[navStack.depth - 1] = focused ? focused.nextItemInFocusChain(true) : null
            keyBeforePush[navStack.depth - 1] = focused && focused.focusKey !== undefined ? focused.focusKey : ""
        }
        for (var j = 0; j < push.length; ++j) {
            var page = vm.page(push[j])
            if (!page.component) {
                console.warn("No page for a pushed route")
                continue
            }
            var item = navStack.push(page.component, page.properties,
                                     j + 1 < push.length || !animated ? StackView.Immediate : StackView.PushTransition)
            vm.pagePushed(item)
            if (page.vibrates)
                vm.vibrateOnAppear()
        }
        // A page that opens has the keyboard, under its name: the stack hands it on from a
        // control of the page it covers, and here from the view itself (a screen reader's
        // Press opened it with the keyboard nowhere on the page).
        if (push.length > 0 && root.Window.activeFocusItem === root && navStack.currentItem)
            navStack.currentItem.forceActiveFocus(InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
    }

    // Before the pages above `index` go: the control that had the keyboard there (or the
    // stop after it, when it is gone) takes it while still covered.
    function prepareFocus(index) {
        const page = navStack.get(index)
        const there = item => item && item.enabled && isInside(page, item)
        const item = there(focusBeforePush[index]) ? focusBeforePush[index]
                   : there(stopAfterBeforePush[index]) ? stopAfterBeforePush[index] : null
        if (item)
            item.forceActiveFocus(InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
    }
    // Gives the keyboard back to the control that had it when the page at `index` was
    // covered, if that control is still on show; as keyboard focus (ringed) when the
    // keyboard is in use.
    function restoreFocus(index) {
        const page = navStack.get(index)
        const usable = item => item && item.visible && item.enabled && isInside(page, item)
        const item = usable(focusBeforePush[index]) ? focusBeforePush[index]
                   : usable(stopAfterBeforePush[index]) ? stopAfterBeforePush[index] : null
        const key = keyBeforePush[index]
        if (key && item !== focusBeforePush[index])
            FocusReturn.await(key, item ? item : root)
        focusBeforePush.length = index
        stopAfterBeforePush.length = index
        keyBeforePush.length = index
        if (item)
            item.forceActiveFocus(InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
    }
    // Moves the keyboard to the next (or previous) stop of the page on show after the
    // one that has it; false when the page has none.
    function tabWithinPage(forward) {
        const page = navStack.currentItem
        const start = root.Window.activeFocusItem
        if (!page || !start)
            return false
        let item = start
        for (let i = 0; i < 10000; ++i) {
            item = item.nextItemInFocusChain(forward)
            if (!item || item === start)
                break
            if (item !== page && isInside(page, item)) {
                item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return true
            }
        }
        return false
    }
    function isInside(ancestor, item) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    // Pops the top page the way its own dismissal would.
    function popTop() {
        vm.pathModel.popTop()
    }

    Connections {
        target: vm.pathModel
        function onStackSteps(keep, push) { root.applySteps(keep, push) }
        function onSaid(text) { saveNotice.say(text) }
        function onPathChanged() { saveNotice.clear() }
    }
    // What a page said of its work as it closed ("Meal saved"), heard wherever the keyboard
    // lands; gone once another page opens or closes, or the tab changes.
    ReaderNotice { id: saveNotice }
    Connections {
        target: vm
        function onTabChanged() { saveNotice.clear() }
    }

    // The pushed pages' ways back (the keys, the mouse's back button and the swipe) while
    // there is a pushed page and nothing lies over it: the camera sheet and the popup
    // above the pages take them for themselves.
    readonly property bool pageBackEnabled: navStack.depth > 1 && !CameraOpenStatusViewModel.open
                                            && !CameraOpenStatusViewModel.showPopup

    // A card of the log-food popup was chosen and its page is still to come: the way back
    // calls it off instead of closing what lies beneath.
    readonly property bool popupStepPending: logFoodPopup.item ? logFoodPopup.item.model.pending : false
    function goBack() {
        if (popupStepPending)
            logFoodPopup.item.model.cancelPending()
        else
            root.popTop()
    }

    // The desktop's ways back: Esc, Alt+Left and the mouse's back button close the top
    // pushed page, never the root.
    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"] // one entry per key: a key named twice is ambiguous and does nothing
        enabled: root.pageBackEnabled || root.popupStepPending
        onActivated: root.goBack()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        enabled: root.pageBackEnabled || root.popupStepPending
        onClicked: root.goBack()
    }

    // The back swipe: from the left edge, on any pushed page, never on the root. It only
    // watches the window's presses, so a press or a click at the edge still reaches the
    // page (the round Back buttons reach into the edge).
    EdgeSwipe {
        objectName: "backSwipeEdge"
        edgeWidth: 24
        distance: root.width / 4
        enabled: root.pageBackEnabled
        onSwiped: root.popTop()
    }

    // The log-food popup stands above whatever page is open, so a link that opens it
    // while a page is pushed shows it at once.
    OnDemandLoader {
        id: logFoodPopup
        anchors.fill: parent
        page: "qrc:/qt/qml/Brivo/Capture/LogFoodPopup.qml"
        inputs: ({ pathModel: vm.pathModel, environment: AppContext.environment })
        wanted: CameraOpenStatusViewModel.showPopup
        opacity: CameraOpenStatusViewModel.showPopup ? 1 : 0
        // Until a chosen card's step has run, it holds the cards' places, unseen: a second
        // click there reaches nothing.
        enabled: CameraOpenStatusViewModel.showPopup || root.popupStepPending
        visible: opacity > 0 || root.popupStepPending
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Linear } }
    }
    Connections {
        target: logFoodPopup.item
        ignoreUnknownSignals: true
        // A page the card pushed takes the keyboard where it rested, under its name. (A
        // sheet takes it by itself.)
        function onStepTaken() {
            if (KeyboardRest.isRest(root.Window.activeFocusItem) && navStack.depth > 1)
                navStack.currentItem.forceActiveFocus(InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason)
        }
    }

    // The camera, presented as a sheet while the camera-open state asks for it.
    property bool cameraShown: false
    OnDemandLoader {
        id: cameraSheet
        anchors.fill: parent
        page: "qrc:/qt/qml/Brivo/App/CameraSheet.qml"
        inputs: ({ handoff: vm, environment: AppContext.environment })
        wanted: CameraOpenStatusViewModel.open
        keep: false
        onLoaded: {
            root.cameraShown = true
            vm.cameraAppeared()
        }
        onItemChanged: {
            if (!item && root.cameraShown) {
                root.cameraShown = false
                vm.cameraDismissed()
            }
        }
        // A sheet that cannot be built (its module missing from the installation) gives the
        // camera-open state back instead of leaving an invisible sheet open.
        onStatusChanged: {
            if (status === Loader.Error)
                Qt.callLater(() => CameraOpenStatusViewModel.open = false)
        }
    }

    OnDemandLoader {
        anchors.fill: parent
        page: "qrc:/qt/qml/Brivo/Onboarding/DeleteAccountOverlay.qml"
        inputs: ({
            cancelAction: () => deleteAccountModel.showingOverlay = false,
            deleteAction: () => {
                deleteAccountModel.showingOverlay = false
                AppContext.accountDeletion.start()
            }
        })
        wanted: deleteAccountModel.showingOverlay
        keep: false
    }

    // The alerts are built the first time one shows.
    OnDemandLoader {
        id: updateAlert
        anchors.fill: parent
        wanted: vm.showingUpdateAlert
        page: "qrc:/qt/qml/Brivo/App/UpdateAlert.qml"
        inputs: ({ viewModel: vm })
    }
    Connections {
        target: updateAlert.item
        ignoreUnknownSignals: true
        function onStorePageFailed() { openFailed.show() }
    }

    // Says so when an action could not open what it was meant to open.
    OnDemandLoader {
        id: openFailed
        anchors.fill: parent
        function show() {
            wanted = true
            item.alert.open()
        }
        page: "qrc:/qt/qml/Brivo/App/OpenFailedAlert.qml"
    }

    FirstAppear {
        onAction: {
            // Arriving (the app started signed in), the view has the keyboard: a screen
            // reader meets the page on show under its name.
            // A popup on show already (an alert at the start), or the keyboard resting for
            // one, keeps it.
            const focused = root.Window.activeFocusItem
            const popup = focused && (KeyboardRest.isRest(focused) || root.isInside(root.Overlay.overlay, focused))
            // (The reason left out is the other reason: looking a Qt enum up here would
            // build Qt's whole type description into the first frame.)
            if (!focused || (!root.isInside(root, focused) && !popup))
                root.forceActiveFocus()
            vm.firstAppear()
            vm.checkCalorieGoal()
        }
    }

    // The calorie-goal check runs again each time the view comes back on screen (its
    // window made active again), so a day that ended while the app stayed open is judged
    // without a restart; the stored date keeps the event to one a day.
    Connections {
        target: root.Window.window
        function onActiveChanged() {
            if (root.Window.active)
                vm.checkCalorieGoal()
        }
    }
}
