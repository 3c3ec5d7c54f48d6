import QtQuick
import QtQuick.Controls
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
// navigation stack that follows the path model. The one place where route values
// become pages (routeComponent / routeProperties).
Rectangle {
    id: root
    required property UserAuthModel auth
    color: Colors.mainBackgroundColor

    readonly property MainViewModel viewModel: vm
    readonly property PathModel pathModel: vm.pathModel
    readonly property StackView stack: navStack
    // Page transitions animate; a check that walks every page turns them off.
    property bool animated: true

    MainViewModel { id: vm }
    DeleteAccountViewModel { id: deleteAccountModel }
    StreakViewModel { id: streakModel }

    readonly property string awardText: "You’re on fire! Every day matters for hitting your goal!"
    readonly property string lostText: "Don’t give up. Log your meals today to get back on track!"

    // The entry ids of the pages pushed above the root, bottom first; the description page
    // opened from the popup is not on the path and has its own id.
    property var pushedIds: []
    readonly property real descriptionEntry: -2

    StackView {
        id: navStack
        anchors.fill: parent
        initialItem: rootContent
    }

    Component {
        id: rootContent
        Item {
            HomePage {
                anchors.fill: parent
                pendingViewModel: AppContext.pendingLogs
                pathModel: vm.pathModel
                selectedDay: vm.selectedDay
                opacity: vm.tab === 0 ? 1 : 0
                enabled: vm.tab === 0
                AnalyticsPageTracker {
                    analytics: AppContext.analytics
                    pageName: "home"
                    active: navStack.depth === 1 && !CameraOpenStatusViewModel.showLogWithText
                }
            }
            InfoPage {
                anchors.fill: parent
                opacity: vm.tab === 1 ? 1 : 0
                enabled: vm.tab === 1
            }
            ProfilePage {
                anchors.fill: parent
                auth: root.auth
                deleteAccount: deleteAccountModel
                opacity: vm.tab === 2 ? 1 : 0
                enabled: vm.tab === 2
            }
            CustomTabBar {
                anchors.fill: parent
                viewModel: vm
            }
            LogFoodPopup {
                anchors.fill: parent
                pathModel: vm.pathModel
                opacity: CameraOpenStatusViewModel.showPopup ? 1 : 0
                enabled: CameraOpenStatusViewModel.showPopup
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Linear } }
            }
            StreakPopup {
                anchors.fill: parent
                awardText: root.awardText
                lostText: root.lostText
                streak: streakModel
                opacity: streakModel.showPopup ? 1 : 0
                enabled: streakModel.showPopup
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
            }
        }
    }

    // Route destinations, one per route type.
    Component { id: setLogPage; SetLogPage {} }
    Component { id: fixFoodPage; FixFoodPage {} }
    Component { id: personalDetailsPage; PersonalDetailsPage {} }
    Component { id: genderDetailsPage; GenderDetailsPage {} }
    Component { id: heightWeightDetailsPage; HeightWeightDetailsPage {} }
    Component { id: fixMacroPage; FixMacroPage {} }
    Component { id: birthdayDetailsPage; BirthdayDetailsPage {} }
    Component { id: adjustGoalsPage; AdjustGoalsPage {} }
    Component { id: healthRatingPage; HealthRatingPage {} }
    Component { id: updateNamePage; UpdateNamePage {} }
    Component { id: logWeightPage; LogWeightPage {} }
    Component { id: updateGoalPage; UpdateGoalPage {} }
    Component { id: logWithTextPage; LogWithTextPage {} }
    Component { id: addConfidenceContextView; AddConfidenceContextView {} }
    Component { id: logExerciseView; LogExerciseView {} }
    Component { id: savedFoodListView; SavedFoodListView {} }
    Component { id: setExerciseIntensityView; SetExerciseIntensityView {} }
    Component { id: logExerciseWithTextView; LogExerciseWithTextView {} }

    function routeComponent(kind) {
        switch (kind) {
        case RouteKind.SetLogPage: return setLogPage
        case RouteKind.NilFoodPage: return setLogPage
        case RouteKind.FixFoodPage: return fixFoodPage
        case RouteKind.PersonalDetailsPage: return personalDetailsPage
        case RouteKind.GenderDetailsPage: return genderDetailsPage
        case RouteKind.HeightWeightDetailsPage: return heightWeightDetailsPage
        case RouteKind.FixMacroPage: return fixMacroPage
        case RouteKind.BirthdayDetailsPage: return birthdayDetailsPage
        case RouteKind.AdjustGoalsPage: return adjustGoalsPage
        case RouteKind.HealthRatingPage: return healthRatingPage
        case RouteKind.UpdateNamePage: return updateNamePage
        case RouteKind.LogWeightPage: return logWeightPage
        case RouteKind.UpdateGoalPage: return updateGoalPage
        case RouteKind.LogWithTextPage: return logWithTextPage
        case RouteKind.AddContextForConfidence: return addConfidenceContextView
        case RouteKind.LogExerciseView: return logExerciseView
        case RouteKind.SavedFoodListView: return savedFoodListView
        case RouteKind.EditExerciseView: return setExerciseIntensityView
        case RouteKind.LogExerciseWithTextView: return logExerciseWithTextView
        }
        return null
    }

    // What each page is given, and whether it taps once when it is pushed.
    function routeProperties(kind, route) {
        switch (kind) {
        case RouteKind.SetLogPage:
            return { props: { originalFood: route.food, initialData: vm.initialDataFor(route.food),
                              numPagesToPop: route.numPagesToPop, pathModel: vm.pathModel },
                     vibrate: route.vibrateOnAppear }
        case RouteKind.NilFoodPage:
            return { props: { originalFood: null, initialData: null, numPagesToPop: 1, pathModel: vm.pathModel },
                     vibrate: false }
        case RouteKind.FixFoodPage:
            return { props: { existingFood: route.existingFood, pathModel: vm.pathModel }, vibrate: true }
        case RouteKind.PersonalDetailsPage:
        case RouteKind.AdjustGoalsPage:
            return { props: {}, vibrate: true }
        case RouteKind.GenderDetailsPage:
            return { props: { submitAction: gender => route.submit(gender), gender: AppContext.preferences.gender }, vibrate: true }
        case RouteKind.HeightWeightDetailsPage:
            return { props: { showHeight: route.showHeight, submitAction: (h, w) => route.submit(h, w) }, vibrate: true }
        case RouteKind.FixMacroPage:
            return { props: { macroVal: route.macroVal, color: route.color, macroLabel: route.macroLabel, currentVal: 0,
                              imageName: route.imageName, outOf: route.outOf }, vibrate: true }
        case RouteKind.BirthdayDetailsPage:
            return { props: { submitAction: date => route.submit(date) }, vibrate: true }
        case RouteKind.HealthRatingPage:
            return { props: { rating: route.healthRating }, vibrate: true }
        case RouteKind.UpdateNamePage:
            return { props: { name: route.name }, vibrate: true }
        case RouteKind.LogWeightPage:
            return { props: { existing: route.existing, submitAction: weight => route.submit(weight) }, vibrate: true }
        case RouteKind.UpdateGoalPage:
            return { props: { submitAction: goal => route.submit(goal) }, vibrate: true }
        case RouteKind.LogWithTextPage:
            return { props: { initialText: route.initialText, submitAction: text => route.submit(text),
                              dismissAction: () => vm.pathModel.removeLast(1) }, vibrate: false }
        case RouteKind.AddContextForConfidence:
            return { props: { existingFood: route.existingFood, contextAction: route.hasContextCallback ? route : null },
                     vibrate: false }
        case RouteKind.LogExerciseView:
            return { props: { pathModel: vm.pathModel, selectedDay: vm.selectedDay }, vibrate: false }
        case RouteKind.SavedFoodListView:
            return { props: { savedFoodSelectedAction: food => vm.savedFoodSelected(food),
                              editSavedFoodAction: food => vm.editSavedFood(food) }, vibrate: false }
        case RouteKind.EditExerciseView:
            return { props: { exercise: route.exercise, isHereForEditing: true, pathModel: vm.pathModel }, vibrate: true }
        case RouteKind.LogExerciseWithTextView:
            return { props: { exercise: route.exercise, pathModel: vm.pathModel }, vibrate: route.vibrateOnAppear }
        }
        return { props: {}, vibrate: false }
    }

    // Makes the stack match the path: keeps the pages whose entries are still there,
    // pops the rest and pushes the new ones.
    function syncStack() {
        var wanted = []
        for (var i = 0; i < vm.pathModel.count; ++i)
            wanted.push(vm.pathModel.entryIdAt(i))
        if (CameraOpenStatusViewModel.showLogWithText)
            wanted.push(descriptionEntry)
        var kept = 0
        while (kept < pushedIds.length && kept < wanted.length && pushedIds[kept] === wanted[kept])
            ++kept
        var ids = pushedIds.slice(0, kept)
        if (navStack.depth > kept + 1)
            navStack.pop(navStack.get(kept), kept + 1 < pushedIds.length || !animated ? StackView.Immediate : StackView.PopTransition)
        for (var j = kept; j < wanted.length; ++j) {
            if (wanted[j] === descriptionEntry) {
                navStack.push(logWithTextPage, { initialText: null, submitAction: text => vm.submitDescription(text),
                                             dismissAction: () => CameraOpenStatusViewModel.showLogWithText = false })
            } else {
                var kind = vm.pathModel.kindAt(j)
                var page = routeProperties(kind, vm.pathModel.routeAt(j))
                navStack.push(routeComponent(kind), page.props,
                           j + 1 < wanted.length || !animated ? StackView.Immediate : StackView.PushTransition)
                if (page.vibrate)
                    vm.vibrateOnAppear()
            }
            ids.push(wanted[j])
        }
        pushedIds = ids
    }

    // Pops the top page the way its own dismissal would.
    function popTop() {
        if (pushedIds.length === 0)
            return
        if (pushedIds[pushedIds.length - 1] === descriptionEntry)
            CameraOpenStatusViewModel.showLogWithText = false
        else
            vm.pathModel.removeLast(1)
    }

    Connections {
        target: vm.pathModel
        function onPathChanged() { root.syncStack() }
    }
    Connections {
        target: CameraOpenStatusViewModel
        function onShowLogWithTextChanged() { root.syncStack() }
    }

    // The back swipe: from the left edge, on any pushed page, never on the root.
    Item {
        id: edge
        objectName: "backSwipeEdge"
        width: 24
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        enabled: navStack.depth > 1
        MouseArea {
            id: swipe
            anchors.fill: parent
            property real startX: 0
            onPressed: mouse => startX = mouse.x
            onReleased: mouse => {
                if (mouse.x - startX > root.width / 4)
                    root.popTop()
            }
        }
    }

    // The camera, presented as a sheet while the camera-open state asks for it.
    property bool cameraShown: false
    Loader {
        id: cameraSheet
        anchors.fill: parent
        active: CameraOpenStatusViewModel.open
        sourceComponent: CameraView { handoff: vm }
        onLoaded: {
            root.cameraShown = true
            vm.cameraAppeared()
        }
        onActiveChanged: {
            if (!active && root.cameraShown) {
                root.cameraShown = false
                vm.cameraDismissed()
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: deleteAccountModel.showingOverlay
        sourceComponent: DeleteAccountOverlay {
            cancelAction: () => deleteAccountModel.showingOverlay = false
            deleteAction: () => {
                deleteAccountModel.showingOverlay = false
                root.auth.signOut()
            }
        }
    }

    Dialog {
        id: updateAlert
        objectName: "updateAlert"
        anchors.centerIn: parent
        width: 300
        modal: true
        visible: vm.showingUpdateAlert
        title: "New version available"
        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "There are new features available, please update your app"
        }
        footer: DialogButtonBox {
            Button {
                text: "Later"
                onClicked: vm.showingUpdateAlert = false
            }
            Button {
                text: "Update"
                onClicked: {
                    vm.showingUpdateAlert = false
                    vm.openAppStorePage()
                }
            }
        }
        onClosed: vm.showingUpdateAlert = false
    }

    FirstAppear {
        onAction: {
            vm.firstAppear()
            vm.checkCalorieGoal()
        }
    }
}
