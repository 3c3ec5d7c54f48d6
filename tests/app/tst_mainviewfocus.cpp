#include "FocusEvents.h"
#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "NoCameraHere.h"
#include "activity/ActivityRoutes.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "ui/PathModel.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Where the keyboard is as a user meets it in the real window: a page that opens to be
// typed in takes the keys at once, an action leaves it where the user acted, closing a
// popup or a page gives it back to the control that opened it, and a page that comes on
// (an onboarding step, the home page on arrival) has it under its name.
class TestMainViewFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;

public slots:
    // Stands in for the desktop's handler of local files, so nothing is launched.
    void noteOpened(const QUrl &) { }

private:
    QQuickItem *focused() const { return m_window->activeFocusItem(); }

    // The control the keyboard is on, by its accessible name, and whether its ring shows.
    QString focusName() const { return FocusStops::nameOf(focused()); }
    bool ringShown() const
    {
        QString fault;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                fault = focused() ? FocusStops::ringFault(m_window->grabWindow(), focused())
                                  : QStringLiteral("no focus");
                return fault.isEmpty();
            },
            Deadline::ms(1000)));
        if (!fault.isEmpty())
            qWarning().noquote() << focusName() << fault;
        return fault.isEmpty();
    }
    // The stop Tab reaches from the focused control; the focus stays where it was.
    QString nextStopName() const
    {
        QQuickItem *at = focused();
        QTest::keyClick(m_window, Qt::Key_Tab);
        const QString next = focusName();
        QTest::keyClick(m_window, Qt::Key_Backtab);
        return at == focused() ? next : QStringLiteral("(Shift+Tab did not come back)");
    }
    // The shown control whose accessible name starts with `prefix`.
    QQuickItem *control(const QString &prefix) const
    {
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible() || item->opacity() <= 0)
                return nullptr;
            // A choice of a group is reached by the arrows when it is not the chosen one.
            const bool reached = item->activeFocusOnTab() || item->property("isChoice").toBool();
            if (reached && accessibleName(item).startsWith(prefix))
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        return find(m_window->contentItem());
    }
    void focusOn(QQuickItem *item)
    {
        QVERIFY(item);
        item->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item->hasActiveFocus());
    }
    Exercise storedRun()
    {
        const Exercise run = runNow();
        ExerciseActions::addExercise(m_context->store(), run);
        return run;
    }
    // Two foods logged today, the later one first in the day's list.
    void storeTwoFoods()
    {
        Food earlier = mealNow(QStringLiteral("Oat porridge"), 320);
        earlier.date = Clock::current().now().addSecs(-600);
        FoodActionsCoreData::addFood(m_context->store(), earlier);
        FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Green salad"), 180));
    }

    enum Acted {
        IntensityLevel,
        DurationChip,
        FixResults,
        DeleteFood,
        ShareCopy,
        ShareSave,
        ShareEsc,
        MenuEsc,
        MenuOpen,
        PopupEscByMouse,
        CameraEscByMouse,
        Regeneration,
        RegenerationGain,
        RegenerationMaintain,
        GoalBoxesTabbed,
        GoalsDone,
        GoalsDoneAfterTabs,
        GoalsDoneClicked,
        WidgetSheetDone,
        IntroSlidesAgain,
        OnboardingNext,
        OnboardingRating,
        OnboardingStarted,
        OnboardingPlanEditor,
        OnboardingSignedIn,
        AppStarted
    };
    // Where the focus must be once the action is done, where the next Tab must go from
    // there, and whether a ring shows on it (a page or a text field shows none).
    struct Expected
    {
        QString landing;
        QString next;
        bool ring = true;
    };
    // The recorder of what a screen reader hears, started just before the action.
    std::unique_ptr<FocusEvents::Recorder> m_heard;
    // A scheduler a row moves by hand; the windows made while it is installed outlive none of it.
    std::unique_ptr<ManualScheduler> m_timeByHand;
    void listen() { m_heard = std::make_unique<FocusEvents::Recorder>(m_window); }
    // Where the focus is now, and the stop Tab reaches from it.
    void expectHere(Expected &expected)
    {
        expected.landing = focusName();
        expected.next = nextStopName();
    }

    void actOnExercise(Acted acted, Expected &expected)
    {
        path()->append(EditExerciseViewLink { storedRun() });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *item = nullptr;
        QTRY_VERIFY(
            (item = control(acted == IntensityLevel ? QStringLiteral("High") : QStringLiteral("60 mins"))));
        // The choice has the keyboard as a reader gives it, not being the chosen one. Tab
        // leaves its group from there; Shift+Tab comes back into the group at its chosen
        // option, the group's one stop, and not at the choice left.
        focusOn(item);
        QVERIFY(!item->property("selected").toBool());
        expected.landing = focusName();
        QTest::keyClick(m_window, Qt::Key_Tab);
        expected.next = focusName();
        QVERIFY(focused() && !focused()->property("isChoice").toBool());
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QVERIFY(focused() && focused() != item && focused()->property("selected").toBool());
        QCOMPARE(focused()->parentItem(), item->parentItem());
        focusOn(item);
        listen();
        QTest::keyClick(m_window, Qt::Key_Space);
    }

    // A food's row opened by Return, then corrected (the corrected row has the focus again)
    // or deleted from the food page's menu (the row after it takes the focus).
    void actOnFoodRow(Acted acted, Expected &expected)
    {
        storeTwoFoods();
        QList<QQuickItem *> rows;
        QTRY_COMPARE((rows = itemsNamed(mainView(), QStringLiteral("foodRow"))).size(), 2);
        focusOn(rows.constFirst());
        if (acted == FixResults) {
            expectHere(expected);
        } else {
            QTest::keyClick(m_window, Qt::Key_Tab);
            expectHere(expected); // the stop after the row: the other food's
            QTest::keyClick(m_window, Qt::Key_Backtab);
            QCOMPARE(focused(), rows.constFirst());
        }
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 2);
        if (acted == FixResults) {
            focusOn(itemNamed(topPage(), QStringLiteral("fixResultsButton")));
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 3);
            QTRY_VERIFY(itemNamed(topPage(), QStringLiteral("promptField"))->hasActiveFocus());
            typeText(QStringLiteral("it was a small bowl"));
            focusOn(itemNamed(topPage(), QStringLiteral("updateButton")));
            listen();
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 1);
            return;
        }
        focusOn(itemNamed(topPage(), QStringLiteral("menuButton")));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(child("deleteFoodItem") && child("deleteFoodItem")->isVisible());
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_VERIFY(child("deleteFoodItem")->hasActiveFocus());
        listen();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(itemsNamed(mainView(), QStringLiteral("foodRow")).size(), 1);
    }

    void actOnFoodPage(Acted acted, Expected &expected, const QString &home)
    {
        path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
        QTRY_COMPARE(depth(), 2);
        const bool menu = acted == MenuEsc || acted == MenuOpen;
        focusOn(itemNamed(topPage(), menu ? QStringLiteral("menuButton") : QStringLiteral("shareButton")));
        expectHere(expected);
        if (acted == MenuOpen)
            listen();
        QTest::keyClick(m_window, Qt::Key_Return);
        if (menu) {
            QTRY_VERIFY(child("deleteFoodItem") && child("deleteFoodItem")->isVisible());
            if (acted == MenuOpen) {
                // The menu itself has the focus, under the name of its button, no entry
                // chosen; Tab reaches its entry.
                QAccessibleInterface *menuNode = QAccessible::queryAccessibleInterface(focused());
                QVERIFY(menuNode);
                QCOMPARE(menuNode->role(), QAccessible::PopupMenu);
                QCOMPARE(AccessibilityCheck::readerName(menuNode), QStringLiteral("More actions"));
                expected = { focusName(), FocusStops::nameOf(child("deleteFoodItem")), false };
                return;
            }
            listen();
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!child("deleteFoodItem") || !child("deleteFoodItem")->isVisible());
            return;
        }
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = child("share_native")) && target->isVisible());
        // Opened by Return, the sheet's first control has the keyboard, ring and all.
        QTRY_VERIFY(focusName() != expected.landing);
        QVERIFY(ringShown());
        listen();
        if (acted == ShareEsc) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            const char *name = acted == ShareCopy ? "share_copy" : "share_native";
            for (int i = 0; i < 6 && focused() != child(name); ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(focused(), child(name));
            QTest::keyClick(m_window, Qt::Key_Return);
            if (acted == ShareSave) {
                QTRY_VERIFY(child("fileNameField") && child("fileNameField")->hasActiveFocus());
                QTest::keyClick(m_window, Qt::Key_Return); // saves under the name offered
                QTRY_VERIFY(
                    QFileInfo::exists(QDir(home).filePath(QStringLiteral("Pictures/Oat porridge.png"))));
            }
        }
        QTRY_VERIFY(!child("share_native") || !child("share_native")->isVisible());
    }

    // The log-food popup, or the camera sheet through it, opened by the mouse while the
    // keyboard was elsewhere on the page, and closed by Esc: "+" has the keyboard.
    void actOnPopupByMouse(Acted acted, Expected &expected)
    {
        m_context->captureServices().permission = &m_noCamera;
        QQuickItem *plus = child("logButton");
        focusOn(plus);
        expectHere(expected);
        QQuickItem *chip = nullptr;
        QTRY_VERIFY((chip = child("streakChip")));
        focusOn(chip);
        clickAt(plus);
        QTRY_VERIFY(child("popupCard_scan") && child("popupCard_scan")->isVisible());
        if (acted == CameraEscByMouse) {
            QVERIFY(waitForRest()); // the popup has faded in
            clickAt(child("popupCard_scan"));
            QTRY_VERIFY(child("deniedGalleryButton") && child("deniedGalleryButton")->isVisible());
            if (QQuickItem *scanNow = child("scanNowButton"); scanNow && scanNow->isVisible()) {
                clickAt(scanNow);
                QTRY_VERIFY(!child("scanNowButton") || !child("scanNowButton")->isVisible());
            }
        }
        listen();
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_context->camera().showPopup() && !m_context->camera().open());
    }

    // The goals page from the settings row, by keyboard.
    QQuickItem *openGoals()
    {
        viewModel()->setTab(2);
        QQuickItem *row = nullptr;
        if (!QTest::qWaitFor([&] { return (row = child("adjustGoalsRow")) && row->isVisible(); }))
            return nullptr;
        focusOn(row);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *generate = nullptr;
        return QTest::qWaitFor(
                   [&] { return depth() == 2 && (generate = itemNamed(topPage(), "autoGenerateButton")); })
            ? generate
            : nullptr;
    }
    void actOnGoals(Acted acted, Expected &expected)
    {
        QQuickItem *generate = openGoals();
        QVERIFY(generate);
        QQuickItem *bar = itemNamed(topPage(), QStringLiteral("goalsBar"));
        const auto box = [&](int which) {
            return itemNamed(topPage(), QStringLiteral("goalBox%1").arg(which))
                ->property("field")
                .value<QQuickItem *>();
        };
        if (acted == GoalBoxesTabbed) {
            // Tab through the four boxes without typing: no "Revert" or "Done" comes up.
            focusOn(generate);
            expectHere(expected);
            focusOn(box(0));
            listen();
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QTRY_COMPARE(focused(), generate);
            QVERIFY(!bar->isVisible());
            return;
        }
        if (acted == GoalsDone || acted == GoalsDoneAfterTabs || acted == GoalsDoneClicked) {
            // Typed into the first box, then Done (reached by Tab across the other boxes):
            // the box last edited has the keyboard again, not the last one Tab passed.
            focusOn(box(0));
            expected = { focusName(), FocusStops::nameOf(box(1)), false };
            typeText(QStringLiteral("5"));
            QTRY_VERIFY(bar->isVisible());
            QQuickItem *done = itemNamed(bar, QStringLiteral("doneButton"));
            if (acted == GoalsDoneClicked) {
                // A click gives the keyboard back as the key does: it stays in the box.
                listen();
                clickSettled(done);
                QTRY_VERIFY(!bar->isVisible());
                return;
            }
            if (acted == GoalsDoneAfterTabs) {
                for (int i = 0; i < 12 && focused() != done; ++i)
                    QTest::keyClick(m_window, Qt::Key_Tab);
                QCOMPARE(focused(), done);
            } else {
                focusOn(done);
            }
            listen();
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(!bar->isVisible());
            return;
        }
        focusOn(generate);
        expectHere(expected);
        QTest::keyClick(m_window, Qt::Key_Return);
        QObject *steps = nullptr;
        QTRY_VERIFY(child("questionnaire")
            && (steps = child("questionnaire")->property("viewModel").value<QObject *>()));
        // Return on "Next" through every step, the last one regenerating the goals; the
        // goal asked for on its step.
        for (int step = 0; step < 8 && child("questionnaire"); ++step) {
            if (steps->property("currentPage").toString() == QLatin1String("goalType")
                && acted != Regeneration) {
                const QStringList options = steps->property("goalTypeOptions").toStringList();
                steps->setProperty("goalType", options.at(acted == RegenerationMaintain ? 1 : 2));
            }
            if (steps->property("isLastPage").toBool())
                listen();
            focusOn(child("questionnaireNext"));
            QTest::keyClick(m_window, Qt::Key_Return);
            QVERIFY(waitForRest());
        }
        QTRY_VERIFY(!child("questionnaire"));
    }

    void actOnWidgetSheet(Expected &expected)
    {
        viewModel()->setTab(2);
        QQuickItem *howTo = nullptr;
        QTRY_VERIFY((howTo = child("howToAddButton")) && howTo->isVisible());
        focusOn(howTo);
        expectHere(expected);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *done = nullptr;
        QTRY_VERIFY((done = child("doneButton")) && done->isVisible());
        for (int i = 0; i < 4 && focused() != done; ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focused(), done);
        listen();
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(!child("widgetInfoSheet"));
    }

    QQuickItem *onboardingNext() const
    {
        return shownItemNamed(m_window->contentItem(), QStringLiteral("Next"));
    }
    void actOnOnboarding(Acted acted, Expected &expected)
    {
        switch (acted) {
        case OnboardingNext: {
            // An answer, then Next by Return: the next question's page has the focus, under
            // its question; Tab goes on to its first answer.
            QVERIFY(onboardingAt(QStringLiteral("gender")));
            QQuickItem *male = nullptr;
            QTRY_VERIFY((male = control(QStringLiteral("Male"))));
            focusOn(male);
            QTest::keyClick(m_window, Qt::Key_Space);
            focusOn(onboardingNext());
            listen();
            QTest::keyClick(m_window, Qt::Key_Return);
            expected = { QStringLiteral(
                             "\"How many workouts do you do per week?\" WorkoutView in OnboardingView.qml"),
                QStringLiteral("\"0-2\" OptionRow in QuestionPage.qml"), false };
            break;
        }
        case IntroSlidesAgain: {
            // The intro's slides reached by Tab a second time (Shift+Tab back to them): the
            // slides themselves have the keyboard again, under their name, not the slide on
            // show inside them.
            QVERIFY(onboardingAt(QStringLiteral("intro")));
            QQuickItem *slides = nullptr;
            QTRY_VERIFY((slides = control(QStringLiteral("Introduction"))));
            focusOn(slides);
            expectHere(expected);
            QTest::keyClick(m_window, Qt::Key_Tab);
            QTRY_VERIFY(focused() != slides);
            listen();
            QTest::keyClick(m_window, Qt::Key_Backtab);
            break;
        }
        case OnboardingRating: {
            // The rating page has nothing to answer: its page has the focus, and keeps it
            // once Next lets the user go on; the first Tab reaches Next, never Back.
            // The window made next is given this scheduler, which outlives it (cleanup()).
            m_timeByHand = std::make_unique<ManualScheduler>();
            ManualScheduler &scheduler = *m_timeByHand;
            Shared<Scheduler>::set(&scheduler);
            QVERIFY(onboardingAt(QStringLiteral("encourageUserAboutGoal")));
            focusOn(onboardingNext());
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(focusName(), QStringLiteral("\"Give us rating\" TrustedView in OnboardingView.qml"));
            // The header with its Back fades in as the step comes on.
            QTRY_VERIFY(control(QStringLiteral("Back")));
            listen();
            scheduler.advance(std::chrono::milliseconds(3000));
            QTRY_VERIFY(onboardingNext()->isEnabled());
            expected = { QStringLiteral("\"Give us rating\" TrustedView in OnboardingView.qml"),
                QStringLiteral("\"Next\" NoTapAnimationStyle in OnboardingView.qml"), false };
            break;
        }
        case OnboardingStarted:
        case OnboardingPlanEditor: {
            QVERIFY(onboardingAt(QStringLiteral("plan")));
            if (acted == OnboardingStarted) {
                // "Let's get started!": the sign-up page has the focus, not the Next it hides.
                focusOn(onboardingNext()
                        ? onboardingNext()
                        : shownItemNamed(m_window->contentItem(), QStringLiteral("Let's get started!")));
                listen();
                QTest::keyClick(m_window, Qt::Key_Return);
                expected = { QStringLiteral("\"Create an account\" SignUpView in OnboardingView.qml"),
                    QStringLiteral("\"Sign in with Apple\" NoTapAnimationStyle in SignUpView.qml"), false };
                break;
            }
            // The plan's editor closed by Esc gives the keyboard back to the card that opened it.
            QQuickItem *card = nullptr;
            QTRY_VERIFY((card = control(QStringLiteral("Edit Calories"))));
            focusOn(card);
            expectHere(expected);
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(focusName() != expected.landing);
            listen();
            QTest::keyClick(m_window, Qt::Key_Escape);
            break;
        }
        case OnboardingSignedIn: {
            // Signed up: the app arrives on the home page, which has the focus under its name.
            QVERIFY(onboardingAt(QStringLiteral("signUp")));
            QQuickItem *google = nullptr;
            QTRY_VERIFY((google = control(QStringLiteral("Sign in with Google"))));
            focusOn(google);
            listen();
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(path());
            expected = { QStringLiteral("\"Home page\" MainView in MainView.qml"),
                FocusStops::nameOf(child("streakChip")), false };
            break;
        }
        case AppStarted: {
            // Started signed in: the home page has the focus under its name as it comes on.
            closeMainWindow();
            openMainWindow(true);
            listen();
            QTRY_VERIFY(child("streakChip"));
            expected = { QStringLiteral("\"Home page\" MainView in MainView.qml"),
                FocusStops::nameOf(child("streakChip")), false };
            break;
        }
        default:
            break;
        }
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup()
    {
        m_heard.reset();
        closeMainWindow();
        if (m_timeByHand) {
            Shared<Scheduler>::set(nullptr);
            m_timeByHand.reset();
        }
    }

    // After the keyboard acts, the focus stays on the control that acted, or goes back to
    // the control that opened what closed, with its ring, or a page that comes on has it
    // under its name; the next Tab goes on from there. Where what was done took that
    // control away (a deleted food's row), the stop that came after it takes the focus.
    // Every focus event on the way names what has the focus: a screen reader never meets
    // an unnamed pane.
    void focusStaysWhereTheUserActed_data()
    {
        QTest::addColumn<int>("acted");
        QTest::newRow("an intensity level by Space") << int(IntensityLevel);
        QTest::newRow("a duration chip by Space") << int(DurationChip);
        QTest::newRow("Fix Results, Update") << int(FixResults);
        QTest::newRow("Delete Food") << int(DeleteFood);
        QTest::newRow("Share, Copy") << int(ShareCopy);
        QTest::newRow("Share, Other, Save") << int(ShareSave);
        QTest::newRow("the share sheet closed by Esc") << int(ShareEsc);
        QTest::newRow("the food page's menu closed by Esc") << int(MenuEsc);
        QTest::newRow("the food page's menu opened by Return") << int(MenuOpen);
        QTest::newRow("the log-food popup opened by mouse, Esc") << int(PopupEscByMouse);
        QTest::newRow("the camera opened by mouse, Esc") << int(CameraEscByMouse);
        QTest::newRow("a goal regeneration") << int(Regeneration);
        QTest::newRow("a goal regeneration, Gain weight") << int(RegenerationGain);
        QTest::newRow("a goal regeneration, Maintain") << int(RegenerationMaintain);
        QTest::newRow("Tab through the goal boxes") << int(GoalBoxesTabbed);
        QTest::newRow("the goals' Done") << int(GoalsDone);
        QTest::newRow("the goals' Done, reached by Tab across the boxes") << int(GoalsDoneAfterTabs);
        QTest::newRow("the goals' Done, clicked") << int(GoalsDoneClicked);
        QTest::newRow("the add-widget sheet's Done") << int(WidgetSheetDone);
        QTest::newRow("the intro's slides reached again by Shift+Tab") << int(IntroSlidesAgain);
        QTest::newRow("an onboarding answer, Next") << int(OnboardingNext);
        QTest::newRow("the onboarding rating page") << int(OnboardingRating);
        QTest::newRow("Let's get started!") << int(OnboardingStarted);
        QTest::newRow("the plan's editor closed by Esc") << int(OnboardingPlanEditor);
        QTest::newRow("signed up, on to Home") << int(OnboardingSignedIn);
        QTest::newRow("the app started signed in") << int(AppStarted);
    }
    void focusStaysWhereTheUserActed()
    {
        QFETCH(int, acted);
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "noteOpened");
        const auto restore = qScopeGuard([&] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            qputenv("HOME", realHome);
        });

        Expected expected;
        switch (Acted(acted)) {
        case IntensityLevel:
        case DurationChip:
            actOnExercise(Acted(acted), expected);
            break;
        case FixResults:
        case DeleteFood:
            actOnFoodRow(Acted(acted), expected);
            break;
        case ShareCopy:
        case ShareSave:
        case ShareEsc:
        case MenuEsc:
        case MenuOpen:
            actOnFoodPage(Acted(acted), expected, home.path());
            break;
        case PopupEscByMouse:
        case CameraEscByMouse:
            actOnPopupByMouse(Acted(acted), expected);
            break;
        case Regeneration:
        case RegenerationGain:
        case RegenerationMaintain:
        case GoalBoxesTabbed:
        case GoalsDone:
        case GoalsDoneAfterTabs:
        case GoalsDoneClicked:
            actOnGoals(Acted(acted), expected);
            break;
        case WidgetSheetDone:
            actOnWidgetSheet(expected);
            break;
        default:
            actOnOnboarding(Acted(acted), expected);
            break;
        }
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(focusName() == expected.landing,
            qPrintable(focusName() + QStringLiteral(", heard: ") + (m_heard ? m_heard->all() : QString())));
        if (expected.ring)
            QVERIFY(ringShown());
        // A reader hears each focus change, each one named; the last is where it landed
        // (none where the focus stayed on the control that acted).
        QVERIFY(m_heard);
        QVERIFY2(m_heard->unnamed().isEmpty(), qPrintable(m_heard->all()));
        QVERIFY2(m_heard->heard().isEmpty() ? m_heard->before() == focused()
                                            : m_heard->heard().constLast().item == focused(),
            qPrintable(m_heard->all()));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focusName(), expected.next);
    }

    // A food's page opened from its row and closed again: the keyboard goes back to the row
    // that opened it, however the page was opened (Return, a screen reader's Press with the
    // keyboard elsewhere, a click) and however it closed (Save, Esc, Back).
    void aFoodPageGivesTheKeyboardBackToItsRow_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("closed");
        for (const char *opened :
            { "Return", "the reader's Press", "the reader's Press from the page", "a click" }) {
            for (const char *closed : { "Save", "Esc", "Back" })
                QTest::addRow("opened by %s, closed by %s", opened, closed) << opened << closed;
        }
    }
    void aFoodPageGivesTheKeyboardBackToItsRow()
    {
        QFETCH(QString, opened);
        QFETCH(QString, closed);
        storeTwoFoods();
        QList<QQuickItem *> rows;
        QTRY_COMPARE((rows = itemsNamed(mainView(), QStringLiteral("foodRow"))).size(), 2);
        QQuickItem *row = rows.at(1);
        const QString name = FocusStops::nameOf(row);
        QVERIFY(waitForRest());
        if (opened == QLatin1String("Return")) {
            focusOn(row);
            QTest::keyClick(m_window, Qt::Key_Return);
        } else if (opened == QLatin1String("a click")) {
            clickSettled(row);
        } else {
            // The keyboard on the page's "+", or on the page itself; the reader acts on the
            // row itself.
            focusOn(opened.endsWith(QLatin1String("page")) ? mainView() : child("logButton"));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        // The page that came has the keyboard.
        QVERIFY2(focused() && (focused() == topPage() || topPage()->isAncestorOf(focused())),
            qPrintable(focusName()));
        if (closed == QLatin1String("Esc")) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            focusOn(itemNamed(topPage(),
                closed == QLatin1String("Save") ? QStringLiteral("saveButton")
                                                : QStringLiteral("backButton")));
            QTest::keyClick(m_window, Qt::Key_Return);
        }
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(focusName(), name);
        QVERIFY(focused()->isVisible());
    }

    // While an alert or popup is open the keyboard stays on its control, whatever comes
    // in behind it: the day's foods and steps loaded, the page taking the focus as it
    // arrives, another popup coming up beneath it. Return then acts on the popup, and one
    // that waited beneath has the keyboard once the one above has gone.
    void focusStaysInAnOpenPopup_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("behind");
        for (const char *popup : { "alert", "streak popup", "log-food popup", "delete-account question" })
            for (const char *behind : { "the day and steps arrive", "the page takes the focus" })
                QTest::addRow("%s, %s", popup, behind) << popup << behind;
        QTest::newRow("alert, the streak popup comes up beneath") << "alert"
                                                                  << "the streak popup comes up beneath";
    }
    void focusStaysInAnOpenPopup()
    {
        QFETCH(QString, popup);
        QFETCH(QString, behind);
        QObject *deletion = mainView()->property("deleteAccount").value<QObject *>();
        const std::function<bool()> isOpen = [&] {
            if (popup == QLatin1String("alert"))
                return viewModel()->showingUpdateAlert();
            if (popup == QLatin1String("streak popup"))
                return m_context->streak()->showPopup();
            if (popup == QLatin1String("log-food popup"))
                return m_context->camera().showPopup();
            return deletion->property("showingOverlay").toBool();
        };
        if (popup == QLatin1String("alert"))
            viewModel()->setShowingUpdateAlert(true);
        else if (popup == QLatin1String("streak popup"))
            m_context->streak()->setShowPopup(true);
        else if (popup == QLatin1String("log-food popup"))
            m_context->camera().setShowPopup(true);
        else
            deletion->setProperty("showingOverlay", true);
        // The popup's first control has the keyboard once it is up.
        QQuickItem *held = nullptr;
        QTRY_VERIFY(
            (held = focused()) && held->isVisible() && !focusName().contains(QLatin1String("MainView")));
        const QString holder = focusName();

        listen();
        if (behind == QLatin1String("the day and steps arrive")) {
            FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Green salad"), 180));
            HomePreviewData::fillHealth(
                m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
            m_context->dailyLogs()->refreshHealthData();
            QTRY_VERIFY(itemNamed(mainView(), QStringLiteral("foodRow")));
            QTRY_VERIFY(m_context->dailyLogs()->property("stepsGranted").toBool());
        } else if (behind == QLatin1String("the page takes the focus")) {
            mainView()->forceActiveFocus(Qt::OtherFocusReason);
        } else {
            m_context->streak()->setShowPopup(true);
        }
        // Back on the popup's own control, and nothing else took it for long enough to be
        // heard as more than a passing move.
        QTRY_COMPARE(focusName(), holder);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!isOpen());
        if (behind == QLatin1String("the streak popup comes up beneath")) {
            // The popup that waited beneath takes the keyboard now, on its "Continue".
            QTRY_VERIFY(focusName().startsWith(QLatin1String("\"Continue\"")));
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(!m_context->streak()->showPopup());
        }
        QVERIFY2(m_heard->unnamed().isEmpty(), qPrintable(m_heard->all()));
    }

    // Esc closes a popup or a page opened from a control by keyboard, and that control has
    // the keyboard again.
    void escGivesTheFocusBackToTheOpener_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("page");
        QTest::newRow("log-food popup from +") << "logButton" << false;
        QTest::newRow("streak popup from the chip") << "streakChip" << false;
        QTest::newRow("food page from its row") << "foodRow" << true;
    }
    void escGivesTheFocusBackToTheOpener()
    {
        QFETCH(QString, opener);
        QFETCH(bool, page);
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        QQuickItem *control = nullptr;
        QTRY_VERIFY((control = child(qPrintable(opener))));
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        if (page)
            QTRY_COMPARE(depth(), 2);
        else
            QTRY_VERIFY(focused() != control);
        listen();
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(focused(), control);
        // On the way back a screen reader meets no unnamed pane.
        QVERIFY2(m_heard->unnamed().isEmpty(), qPrintable(m_heard->all()));
        QCOMPARE(depth(), 1);
        QVERIFY(!m_context->camera().showPopup());
        QVERIFY(!m_context->streak()->showPopup());
    }
};

QTEST_MAIN(TestMainViewFocus)
#include "tst_mainviewfocus.moc"
