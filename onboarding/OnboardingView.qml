import QtQuick
import Brivo.Ui
import Brivo.Services
import Brivo.Onboarding
import Brivo.Settings as Settings

// The first-run questionnaire. Until the page list has arrived it shows the banner; then
// the header (back button and progress), the page of the current step and the Next bar.
// All rules live in the state object; this view picks what to show and wires the pages'
// answers to it. Esc, Alt+Left and the mouse back button go back a step.
FocusScope {
    id: root

    required property OnboardingContext context

    readonly property OnboardingViewModel viewModel: vm
    readonly property var months: ["January", "February", "March", "April", "May", "June", "July",
        "August", "September", "October", "November", "December"]
    // The card being edited on the plan page: { field, label, tint, imageName }, or null.
    // What the goal editor works with (the preferences, and the app-wide haptics and
    // clock), from the composition root.
    property var settingsServices: null
    property var environment: null
    property var editing: null
    // The plan under the figure editor is out of a screen reader's reach while the editor
    // covers it; it is back on show before the editor gives the keyboard back to its card.
    property bool editorCovers: false
    // The page shown; changes only when the step does, so that a page writing answers
    // while it is being built does not rebuild itself.
    property string shownPage: "intro"
    // Whether the step on show can go on, as of the last change of the state.
    property bool couldContinue: vm.canContinue
    Connections {
        target: vm
        function onChanged() {
            const page = vm.page === "lossPerWeek" && vm.withImages ? "lossPerWeekWithImages" : vm.page
            const samePage = page === root.shownPage
            // The page going is hidden for good first: the loader lets go of it before it is
            // destroyed, and its pictured alert would be told to a reader as shown again.
            if (!samePage) {
                Unloading.hide(pageArea.item)
                root.shownPage = page
                nextOpens.clear()
            }
            // A step whose page has no answer to give (the rating page) lets the user go on
            // after a while: a screen reader is told that Next can be pressed, and the
            // keyboard stays where the user left it (the first Tab goes on into the page,
            // and Next after it).
            const opens = samePage && vm.canContinue && !root.couldContinue
            root.couldContinue = vm.canContinue
            if (opens && vm.page === "trusted" && nextButton.visible)
                nextOpens.say(qsTr("Next is available"))
        }
    }

    OnboardingViewModel {
        id: vm
        context: root.context
    }
    ReaderNotice { id: nextOpens }

    function back() {
        if (root.editing) {
            if (editorLoader.item)
                editorLoader.item.close()
            else
                root.editing = null
            return
        }
        if (vm.showingAlert) { vm.showingAlert = false; return }
        if (!vm.loading && vm.page !== "loading")
            vm.previousPage()
    }

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: root.back()
    Keys.onPressed: (event) => {
        // From the step's page itself (no stop of its own), Tab goes on into the page and
        // Shift+Tab back before it, not to the window's first stop.
        const tab = event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab
        if (tab && pageArea.item && root.Window.activeFocusItem === pageArea.item
                && !(event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier))) {
            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
            const stop = pageArea.item.nextItemInFocusChain(forward)
            if (stop)
                stop.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            event.accepted = true
        }
        else if (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)) { root.back(); event.accepted = true }
        else if (event.key === Qt.Key_Back) { root.back(); event.accepted = true }
        // The scroll keys no control took move the step's page (the plan's tips and
        // sources have no control of their own).
        else if (!(event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier))
                 && Scrolling.scrollByKey(pageArea.item, event.key))
            event.accepted = true
    }
    // A control the keyboard reaches is brought into view on its page.
    Connections {
        target: root.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            for (let it = root.Window.activeFocusItem; it; it = it.parent) {
                if (it === pageArea.item) {
                    Scrolling.reveal(root.Window.activeFocusItem)
                    return
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        Accessible.ignored: true
        onClicked: root.back()
    }

    Rectangle { anchors.fill: parent; color: "white" }

    OnboardPreloadView {
        anchors.fill: parent
        visible: vm.loading
        FirstAppear { onAction: vm.start() }
    }

    Item {
        id: flow
        anchors.fill: parent
        visible: !vm.loading && !root.editorCovers

        Item {
            id: header
            width: parent.width
            height: vm.showsHeader ? 10 + 44 + 30 : 0
            opacity: vm.showsHeader ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            NoTapAnimationStyle {
                id: backButton
                x: 16; y: 10
                Accessible.name: qsTr("Back")
                onClicked: vm.previousPage()
                Rectangle {
                    width: 44; height: 44; radius: 22
                    color: Colors.borderColor
                    Text { anchors.centerIn: parent; text: "←"; font.pixelSize: 20; color: Colors.primaryColor }
                }
            }
            ProgressBar {
                anchors.left: backButton.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: backButton.verticalCenter
                height: 3
                progress: vm.progress
            }
        }

        Loader {
            id: pageArea
            anchors.top: header.bottom
            anchors.bottom: bar.visible ? bar.top : parent.bottom
            anchors.bottomMargin: bar.visible ? 12 : 0
            x: root.shownPage === "intro" ? 0 : 24
            width: parent.width - 2 * x
            focus: true
            sourceComponent: pageComponent(root.shownPage)
            // A new step's page takes the focus, under its title: a screen reader reads the
            // question before its answers, and the keyboard goes on from the top of the
            // page, never from a Next the new page hides.
            onLoaded: {
                fade.restart()
                if (root.editing === null)
                    item.forceActiveFocus(Qt.OtherFocusReason)
            }
            NumberAnimation { id: fade; target: pageArea.item; property: "opacity"; from: 0; to: 1; duration: 150 }
        }

        FixedButtonBar {
            id: bar
            z: 1
            anchors.bottom: parent.bottom
            width: parent.width
            visible: vm.showsNextButton
            NoTapAnimationStyle {
                id: nextButton
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                // Follows the step once its page has taken the keyboard, so a Next pressed
                // into a step that cannot go on yet never drops the focus on the way.
                enabled: root.couldContinue
                Accessible.name: vm.page === "plan" ? qsTr("Let's get started!") : qsTr("Next")
                // A screen reader is told the greyed-out button is not there to press yet
                // (this Qt puts no disabled state of a Quick item on the bus).
                Accessible.description: enabled ? "" : qsTr("Unavailable: this step is not answered yet")
                onClicked: vm.nextTapped()
                Rectangle {
                    width: nextButton.width
                    height: 58
                    radius: 30
                    color: vm.canContinue ? Colors.primaryColor : Qt.rgba(Colors.primaryColor.r, Colors.primaryColor.g, Colors.primaryColor.b, 0.3)
                    Text {
                        anchors.centerIn: parent
                        text: vm.page === "plan" ? qsTr("Let's get started!") : qsTr("Next")
                        color: "white"
                        font.family: Fonts.family; font.pixelSize: 17; font.bold: true
                    }
                }
            }
        }
    }

    Loader {
        id: editorLoader
        anchors.fill: parent
        active: root.editing !== null
        onLoaded: root.editorCovers = true
        // The settings' value editor writes the figure straight into the state object.
        sourceComponent: Settings.EditPlanMacroPage {
            id: editor
            link: Settings.SettingsRoutes.editPlanMacroPageLink(vm, root.editing.field, root.editing.tint,
                                                                root.editing.label, root.editing.imageName)
            services: root.settingsServices
            environment: root.environment
            pathModel: null
            dismissAction: () => editor.close()
            // The keyboard stays in the editor while it covers the plan; Esc closes it, and
            // the card that opened it has the keyboard again.
            function close() {
                root.editorCovers = false
                editorTrap.giveBack()
                root.editing = null
            }
            // The keyboard arrives in the figure's field, as the editor gives it: a reader
            // hears the field, not the Back button before it.
            FocusTrap {
                id: editorTrap
                active: editor.visible
                initialItem: editor.valueField
                onEscapePressed: editor.close()
            }
        }
    }

    LoadingOverlay { visible: vm.signingIn }

    // The sign-up error.
    Item {
        anchors.fill: parent
        visible: vm.showingAlert
        // The keyboard is on OK while the alert shows; Esc closes it.
        FocusTrap { active: parent.visible; initialItem: okButton; onEscapePressed: vm.showingAlert = false }
        Rectangle { anchors.fill: parent; color: "black"; opacity: 0.3 }
        MouseArea { anchors.fill: parent; Accessible.ignored: true }
        Rectangle {
            anchors.centerIn: parent
            Accessible.role: Accessible.AlertMessage
            Accessible.name: alertText.text
            width: Math.min(parent.width - 60, 300)
            height: alertText.implicitHeight + 80
            radius: 14
            color: "white"
            Text {
                id: alertText
                x: 16; y: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("An error occured while attemping to sign you up: %1").arg(vm.signUpError)
                font.family: Fonts.family; font.pixelSize: Fonts.body; font.bold: true
            }
            NoTapAnimationStyle {
                id: okButton
                anchors.bottom: parent.bottom
                width: parent.width
                Accessible.name: qsTr("OK")
                onClicked: vm.showingAlert = false
                Rectangle { width: okButton.width; height: 48; color: "transparent"
                    Text { anchors.centerIn: parent; text: qsTr("OK"); color: "#007AFF"; font.pixelSize: Fonts.body } }
            }
        }
    }

    function pageComponent(name) {
        switch (name) {
        case "intro": return introPage
        case "gender": return genderPage
        case "workouts": return workoutPage
        case "otherCalorieTrackingApps": return otherAppsPage
        case "brivoUsageAdvantage": return advantagePage
        case "heightWeight": return heightWeightPage
        case "birthday": return birthdayPage
        case "goalType": return goalTypePage
        case "goalWeight": return goalWeightPage
        case "lossPerWeek": return ratePage
        case "lossPerWeekWithImages": return ratePicturesPage
        case "loseGainMotivaion": return motivationPage
        case "loseGainTwiceAsMuchWeight": return twiceAsMuchPage
        case "reasonNotToReachGoal": return reasonPage
        case "specificDiet": return dietPage
        case "accomplish": return accomplishPage
        case "encourageUserAboutGoal": return encouragePage
        case "promoCode": return promoCodePage
        case "trusted": return trustedPage
        case "notifications": return notificationsPage
        case "thankYou": return thankYouPage
        case "loading": return loadingPage
        case "plan": return planPage
        case "signUp": return signUpPage
        }
        return null
    }

    Component { id: introPage; IntroPage { focus: true } }
    Component { id: genderPage; GenderView { gender: vm.gender; onGenderChosen: (v) => vm.gender = v } }
    Component { id: workoutPage; WorkoutView { workoutAmount: vm.workoutAmount; onWorkoutAmountChosen: (v) => vm.workoutAmount = v } }
    Component { id: otherAppsPage; OtherCaloriesTrackingApp { otherAppOption: vm.otherAppOption; onOtherAppOptionChosen: (v) => vm.otherAppOption = v } }
    Component { id: advantagePage; BrivoAdvantage {} }
    Component { id: heightWeightPage; HeightWeightView { viewModel: vm } }
    Component {
        id: birthdayPage
        BirthdayView {
            month: vm.month; day: vm.day; year: vm.year; daysInMonth: vm.daysInMonth; months: root.months
            onMonthPicked: (v) => vm.month = v
            onDayPicked: (v) => vm.day = v
            onYearPicked: (v) => vm.year = v
        }
    }
    Component {
        id: goalTypePage
        GoalTypeView {
            goalType: vm.goalType; goalOffset: vm.goalOffset; measurementType: vm.metric ? "metric" : "imperial"
            onGoalTypeChosen: (v) => vm.goalType = v
        }
    }
    Component {
        id: goalWeightPage
        GoalWeightView {
            currentWeight: vm.weight; offset: vm.goalOffset; unitText: vm.unitText
            onOffsetPicked: (v) => vm.goalOffset = v
        }
    }
    Component {
        id: ratePage
        LossPerWeekView {
            goalOffset: vm.goalOffset; unitText: vm.unitText; selectedWeight: vm.lossPerWeek
            range: vm.rateRange
            onRatePicked: (v) => vm.lossPerWeek = v
        }
    }
    Component {
        id: ratePicturesPage
        LossPerWeekWithImageView {
            goalOffset: vm.goalOffset; unitText: vm.unitText; selectedWeight: vm.lossPerWeek
            range: vm.rateRange
            band: vm.speedBand
            bandText: vm.speedBandText
            onRatePicked: (v) => vm.lossPerWeek = v
        }
    }
    Component {
        id: motivationPage
        MotivaionMessageView {
            goalOffset: vm.goalOffset; changeInGaol: Math.abs(vm.goalWeight - vm.weight); unitText: vm.unitText
        }
    }
    Component { id: twiceAsMuchPage; LoseTwiceAsMuchWeightView { goalOffset: vm.goalOffset } }
    Component { id: reasonPage; ReasonNotToReachGoalView { reasonNotToReachGoal: vm.reasonNotToReachGoal; onReasonNotToReachGoalChosen: (v) => vm.reasonNotToReachGoal = v } }
    Component { id: dietPage; DietChoiceView { specificDiet: vm.specificDiet; onSpecificDietChosen: (v) => vm.specificDiet = v } }
    Component { id: accomplishPage; AccomplishView { target: vm.targetWantToAchieve; onTargetChosen: (v) => vm.targetWantToAchieve = v } }
    Component { id: encouragePage; EncourageUserAboutGoalView { goalType: vm.goalType === "" ? "Maintain" : vm.goalType } }
    Component { id: promoCodePage; PromoCodeView { promoCode: vm.promoCode; onPromoCodeEdited: (v) => vm.promoCode = v } }
    Component { id: trustedPage; TrustedView { onAppeared: vm.askForReview() } }
    Component { id: notificationsPage; NotificationsView { onPictureTapped: (fx, fy) => vm.notificationTap(fx, fy) } }
    Component { id: thankYouPage; OnabordingThankyouPage {} }
    Component {
        id: loadingPage
        OnboardingLoadingView {
            stage: vm.loadingStage
            stageText: ["Customizing health plan...", "Applying BMR formula...", "Estimating your metabolic age...", "Finalizing results..."]
        }
    }
    Component {
        id: planPage
        ThePlanView {
            viewModel: vm
            tips: [["PlanTip1", "Use health scores to improve your routine"], ["PlanTip2", "Track your food"],
                   ["PlanTip3", "Follow your daily calorie recommendation"], ["PlanTip4", "Balance your carbs, proteins, and fat"]]
            onEditRequested: (field, label, tint, imageName) => root.editing = { field: field, label: label, tint: tint, imageName: imageName }
        }
    }
    Component {
        id: signUpPage
        SignUpView {
            auth: root.context.auth
            signUpAction: (provider) => vm.signUp(provider)
            loading: vm.signingIn
        }
    }
}
