import QtQuick
import QtQuick.Controls.Basic
import Brivo.Activity
import Brivo.Backend
import Brivo.Capture
import Brivo.Engagement
import Brivo.Home
import Brivo.Services
import Brivo.Ui

// The first tab: the selected day with the banner and streak chip, the week-day
// selector, the calories and macronutrient cards, and "Recently logged": analyses in
// flight or failed of that day, then its foods and exercises, or an empty-state card.
Rectangle {
    id: page

    required property PendingLogsViewModel pendingViewModel
    required property PathModel pathModel
    required property SelectedDayModel selectedDay
    required property DailyLogsViewModel dailyLogs
    required property StreakViewModel streak
    required property var widgets
    // The clock, haptics, scheduler and link opener the page's logic works with.
    required property AppEnvironment environment
    // The health data's file, whose folder the steps card opens.
    required property HomeServices services

    // The summary page shown (0 or 1).
    property int currentPage: 0
    // How much of the page's foot lies under the tab bar: a control the keyboard reaches
    // is brought into view above it.
    property real bottomCover: 0

    readonly property HomeViewModel viewModel: vm

    // What the first frame does not show is built just after it.
    FrameShown { id: frame }
    // The summary pager's pages, first to last: what each is called and what it holds.
    readonly property var summaryPages: [qsTr("Calories and nutrients"), qsTr("Steps and exercise")]
    readonly property var summaryContents: [qsTr("Calories left, protein, carbs and fat"),
        qsTr("Steps, calories burned with the Burned Calories switch, and the Health Score")]
    // What a screen reader says of the summary pager as the keyboard comes into it (the
    // pager is around every card): the page shown, how many there are and how to turn
    // them. A page being turned to by a dot or a key is named before its first card takes
    // the focus, so the reader hears that page and not the one going. Given once the first
    // frame is up: no reader reads that frame, and an item made accessible for it costs it
    // a look-up of each class the item is built from.
    Binding {
        target: frame.shown ? pager : null
        property: "Accessible.name"
        value: {
            const shown = pager.turningTo >= 0 ? pager.turningTo : pager.currentIndex
            return qsTr("Day summary, page %1 of %2: %3. Left and Right on a card turn the page")
                .arg(shown + 1).arg(pager.count)
                .arg(String(page.summaryPages[shown] || "").toLowerCase())
        }
    }

    HomeViewModel {
        id: vm
        dailyLogs: page.dailyLogs
        pendingLogs: page.pendingViewModel
        camera: CameraOpenStatusViewModel
        pathModel: page.pathModel
        selectedDay: page.selectedDay
        streak: page.streak
        widgets: page.widgets
        environment: page.environment
    }

    // A page built while the app is already active (after onboarding or sign-in, say)
    // runs the app-became-active rule itself: no change of state will come to run it.
    Component.onCompleted: {
        vm.pageShown()
        if (Qt.application.state === 4)
            vm.appBecameActive()
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            // 4 is Qt.ApplicationActive: looking the enum up builds Qt's whole type
            // description, a cost the first activation would add to the first frame.
            if (Qt.application.state === 4)
                vm.appBecameActive()
        }
    }

    gradient: Gradient {
        GradientStop { position: 0.0; color: Colors.inactiveColor }
        GradientStop { position: 0.45; color: "white" }
    }

    // The selected day's figures, computed once by the day's log and read by name here.
    readonly property var figures: dailyLogs ? dailyLogs.figures : null
    readonly property bool summaryLoading: !dailyLogs || !dailyLogs.hasSummary

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 30
            width: scroller.width - 60
            spacing: 0

            Item { width: 1; height: 10 }

            // Header: the banner and the streak chip. It holds exactly one Tab stop, the
            // streak chip: the first Tab on the page reaches it and the next one the week
            // strip's selected day, which a keyboard user picks days from. The banner is a
            // picture, never a stop; a control added here takes the chip's place as the one
            // stop, or is reached another way. tests/qml/home/HomeHeader.js checks it and
            // names a control that breaks it.
            Item {
                objectName: "homeHeader"
                width: parent.width
                height: 40
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 100; height: 29
                    sourceSize: Qt.size(200, 58)
                    fillMode: Image.PreserveAspectFit
                    source: ImageAssets.url("BannerImage")
                    Accessible.name: "Brivo"
                    Accessible.role: Accessible.Graphic
                }
                HomeCardButton {
                    id: streakChip
                    objectName: "streakChip"
                    anchors.right: parent.right
                    anchors.rightMargin: -15
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 2
                    cornerRadius: 18.26
                    width: chipRow.width + 36
                    height: 36
                    Accessible.name: "Day streak " + vm.streakChipCount
                    onClicked: vm.streakChipTapped()
                    Rectangle {
                        width: streakChip.width
                        height: streakChip.height
                        radius: 18.26
                        color: "white"
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 2.5
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18; height: 24
                                sourceSize: Qt.size(36, 48)
                                fillMode: Image.PreserveAspectFit
                                source: ImageAssets.url("PopupStreakIcon")
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: vm.streakChipCount
                                font.family: Fonts.family
                                font.pixelSize: 16
                                color: "black"
                            }
                        }
                    }
                }
            }

            DaySelectBar {
                id: daySelect
                x: -30
                width: scroller.width
                height: 100
                currentDay: page.selectedDay
                environment: page.environment
                weekStrings: ["S", "M", "T", "W", "T", "F", "S"]
            }

            Item { width: 1; height: 15 }

            SwipeView {
                id: pager
                objectName: "summaryPager"
                x: -30
                width: scroller.width
                // Tall enough for the taller page (the activity cards grow on narrow windows).
                height: Math.max(302, (stepsPage.item ? stepsPage.item.implicitHeight : 0) + 16)
                clip: true
                focusPolicy: Qt.NoFocus
                activeFocusOnTab: false
                currentIndex: page.currentPage
                onCurrentIndexChanged: page.currentPage = currentIndex

                // A page's cards are in the Tab chain (and before a screen reader) only while
                // the page is drawn: the current one, one sliding in or out, and the one the
                // keyboard turns to. Tab so walks what is on show, top to bottom, and never
                // reaches a card of the page beside, drawn above the cards before it once
                // turned to; the page dots below (one stop, naming the page beside) and Left
                // and Right on a card turn the pager.
                property int turningTo: -1
                function shows(k) {
                    if (k === currentIndex || k === turningTo)
                        return true
                    const view = contentItem
                    const item = itemAt(k)
                    if (!view || !item)
                        return false
                    return item.x < view.contentX + width - 1 && item.x + item.width > view.contentX + 1
                }

                // Each page is a focus scope that holds the card the keyboard reached in it:
                // as the pager turns to it, it gives its page the focus, which then stays on
                // that card instead of going to the page (a screen reader would hear the
                // pager's list between two cards). Left and Right turn the pager by keyboard.
                FocusScope {
                    Keys.onLeftPressed: event => { page.turnSummary(0); event.accepted = true }
                    Keys.onRightPressed: event => { page.turnSummary(1); event.accepted = true }
                    Column {
                        x: 30
                        y: 8
                        width: parent.width - 60
                        spacing: 10
                        visible: pager.shows(0)
                        HomeCardButton {
                            objectName: "caloriesCard"
                            width: parent.width
                            height: calories.implicitHeight
                            cornerRadius: 20
                            Accessible.name: calories.Accessible.name + ". Adjust goals"
                            onClicked: vm.openGoals()
                            CaloriesTab {
                                id: calories
                                width: parent.width
                                figures: page.figures
                                loading: page.summaryLoading
                            }
                        }
                        Row {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: [
                                    { name: "Protein", image: "Protein", color: Colors.proteinColor, key: "totalProtein", nutrient: "protein" },
                                    { name: "Carbs", image: "Carbs", color: Colors.carbsColor, key: "totalCarbs", nutrient: "carb" },
                                    { name: "Fat", image: "Fat", color: Colors.fatColor, key: "totalFats", nutrient: "fat" }
                                ]
                                HomeCardButton {
                                    id: macroCard
                                    required property var modelData
                                    objectName: modelData.key + "Card"
                                    width: (parent.width - 20) / 3
                                    height: 150
                                    cornerRadius: 20
                                    Accessible.name: macro.Accessible.name + ". Adjust goals"
                                    onClicked: vm.openGoals()
                                    MacroTabNew {
                                        id: macro
                                        width: parent.width
                                        height: 150
                                        figures: page.figures
                                        nutrient: macroCard.modelData.nutrient
                                        name: macroCard.modelData.name
                                        ringColor: macroCard.modelData.color
                                        imageName: macroCard.modelData.image
                                    }
                                }
                            }
                        }
                    }
                }
                // The steps and exercise page is out of sight at first: it is built just
                // after the first frame, or at once if it is swiped to before that.
                FocusScope {
                    Keys.onLeftPressed: event => { page.turnSummary(0); event.accepted = true }
                    Keys.onRightPressed: event => { page.turnSummary(1); event.accepted = true }
                    OnDemandLoader {
                        id: stepsPage
                        visible: pager.shows(1)
                        // The tab keeps its own side padding (24 and 17).
                        x: 30 - 24
                        y: 8
                        width: parent.width - 60 + 24 + 17
                        page: "qrc:/qt/qml/Brivo/Activity/StepsAndExerciseTab.qml"
                        wanted: frame.shown || pager.currentIndex === 1
                        inputs: ({
                            objectName: "stepsAndExerciseTab",
                            width: stepsPage.width,
                            stepsPermissionStatus: page.dailyLogs ? page.dailyLogs.stepsPermissionStatus : "notRequested",
                            selectedDaySteps: page.dailyLogs ? page.dailyLogs.selectedDaySteps : 0,
                            weekSteps: page.dailyLogs ? page.dailyLogs.weekSteps : [0, 0, 0, 0, 0, 0, 0],
                            selectedWeekdayIndex: page.dailyLogs ? page.dailyLogs.selectedWeekdayIndex : null,
                            summaryData: page.dailyLogs ? page.dailyLogs.summaryData : null,
                            exercises: page.dailyLogs ? page.dailyLogs.exercises : [],
                            preferences: Preferences,
                            urlOpener: page.environment ? page.environment.urlOpener : null,
                            healthFilePath: page.services ? page.services.healthFilePath : ""
                        })
                    }
                    Connections {
                        target: stepsPage.item
                        ignoreUnknownSignals: true
                        function onRequestStepsAccess() { page.dailyLogs.requestStepsAccess() }
                    }
                }
            }

            // The page dots, the summary's page tabs: Tab meets the page not on show under
            // its name (the one stop, after the cards); a click on a dot, Space or Return
            // on the stop and a reader's Press on a dot turn to it as Left and Right on a
            // card do, the focus going to the first card of that page. Each dot is drawn in
            // the middle of its button, which lies below the pager, never over it.
            Item {
                width: parent.width
                height: 24
                TabDots {
                    objectName: "summaryDots"
                    anchors.horizontalCenter: parent.horizontalCenter
                    currentPage: page.currentPage
                    totalPage: pager.count
                    // Drawn alone in the first frame, which nobody acts on yet: the dots
                    // become controls just after it.
                    pageNames: frame.shown ? page.summaryPages : []
                    pageContents: page.summaryContents
                    Accessible.name: qsTr("Day summary pages")
                    onPageChosen: to => page.turnSummary(to)
                }
            }

            Item { width: 1; height: 11 }

            Text {
                text: "Recently logged"
                font.family: Fonts.family
                font.pixelSize: Fonts.title3
                font.bold: true
                color: Colors.primaryColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item { width: 1; height: 10 }

            // The log section: nothing while the day loads, the empty card when nothing at
            // all is logged or pending, else the day's pending cards and entries.
            Column {
                id: section
                width: parent.width
                visible: vm.section === HomeViewModel.Cards

                // Built the first time anything is pending.
                OnDemandLoader {
                    width: section.width
                    page: "qrc:/qt/qml/Brivo/Home/PendingCards.qml"
                    inputs: ({
                        width: section.width,
                        pendingLogs: page.pendingViewModel,
                        selectedDay: page.selectedDay,
                        environment: page.environment,
                        home: vm
                    })
                    wanted: !!page.pendingViewModel
                            && page.pendingViewModel.pendingFoods.count + page.pendingViewModel.pendingExercises.count > 0
                }
                LogsList {
                    width: section.width
                    logs: page.dailyLogs ? page.dailyLogs.logs : null
                    onEntryActivated: row => vm.openLogEntry(row)
                }
            }

            Item {
                id: emptyState
                width: parent.width
                height: 92 + 30
                visible: vm.section === HomeViewModel.Empty
                Rectangle {
                    y: 15
                    width: parent.width
                    height: 92
                    radius: 16
                    color: Colors.inactiveColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: emptyTitle.text + ". " + emptyText.text
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 10
                        Text {
                            id: emptyTitle
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "You haven't uploaded any food"
                            font.family: Fonts.family
                            font.pixelSize: Fonts.headline
                            font.bold: true
                            color: Colors.primaryColor
                        }
                        Text {
                            id: emptyText
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: vm.emptyStateText
                            font.family: Fonts.family
                            font.pixelSize: Fonts.headline
                            color: Colors.primaryColor
                        }
                    }
                    Image {
                        x: parent.width - width - 40
                        y: parent.height - height + 15
                        width: 40; height: 50
                        sourceSize: Qt.size(80, 100)
                        source: ImageAssets.url("NewFoodPointer")
                    }
                }
            }

            Item { width: 1; height: 100 }
        }
    }

    // Turns the summary pager to page `to`, whichever way it was asked (Left or Right on a
    // card, a page dot clicked, pressed by Space, Return or a reader): the first card of that
    // page takes the focus first (its page follows it, below), so the focus goes from card
    // to card and a reader hears the page's first card once. The page turned to is drawn
    // from the start, so its first card can take the keyboard.
    function turnSummary(to) {
        if (to === page.currentPage)
            return
        pager.turningTo = to
        const stop = page.firstStopIn(pager.itemAt(to))
        if (stop)
            stop.forceActiveFocus(Qt.TabFocusReason)
        else
            page.currentPage = to
        pager.turningTo = -1
    }
    function firstStopIn(item) {
        if (!item || !item.visible || !item.enabled)
            return null
        if (item.activeFocusOnTab)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const stop = page.firstStopIn(item.children[i])
            if (stop)
                return stop
        }
        return null
    }

    // The summary page that holds a control the keyboard reached, or -1.
    function pagerPageOf(item) {
        for (let it = item; it; it = it.parent) {
            for (let k = 0; k < pager.count; ++k) {
                if (it === pager.itemAt(k))
                    return k
            }
        }
        return -1
    }

    Connections {
        target: page.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            const item = page.Window.activeFocusItem
            // Only its own controls: a page pushed above it keeps its own in view.
            if (!page.enabled || !page.holds(item))
                return
            // Tab into the other summary page shows that page, so the focus is never on
            // a card out of sight; the page keeps the focused control in view.
            const k = page.pagerPageOf(item)
            if (k >= 0 && k !== page.currentPage) {
                page.currentPage = k
                // The pager's list hands the focus to its new current page as it turns;
                // the focus stays with the control the keyboard reached, so Tab goes on
                // from there.
                if (item && !item.activeFocus)
                    item.forceActiveFocus(Qt.TabFocusReason)
            }
            // A control a click gives the keyboard is where the pointer is: the page stays.
            if (!InputMode.pointerHeld())
                Scrolling.reveal(item, page.bottomCover)
        }
    }
    function holds(item) {
        for (let it = item; it; it = it.parent) {
            if (it === page)
                return true
        }
        return false
    }
}
