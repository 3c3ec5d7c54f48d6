#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clock.h"
#include "settings/SettingsRoutes.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

// What a screen reader is told of a screen beyond its controls, in the real window: popups,
// sheets and questions read as dialogs or alerts under their title, with their message,
// and keep the keyboard; a question names the group of its answers, and an answer's second
// line is read with it; a figure a control changes is read with the control; a meal whose
// analysis fails is said as it fails.
class TestMainViewWords : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;

    enum Screen {
        StreakAward,
        StreakLost,
        DeleteQuestion,
        UpdateAlert,
        LogFoodPopup,
        ScanningTips,
        CameraSheet,
        ShareSheet,
        WidgetSheet,
        Questionnaire,
        NotificationRequest,
        SignUpFailed
    };

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    // The first node on show of that role whose name holds `name`.
    QAccessibleInterface *node(QAccessible::Role role, const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (iface->role() == role && AccessibilityCheck::readerName(iface).contains(name))
                return iface;
        }
        return nullptr;
    }
    // The control on show a reader names `name`.
    QAccessibleInterface *answerNode(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (AccessibilityCheck::actedOn(iface->role()) && AccessibilityCheck::readerName(iface) == name)
                return iface;
        }
        return nullptr;
    }
    static QQuickItem *itemOf(QAccessibleInterface *iface)
    {
        return iface ? qobject_cast<QQuickItem *>(iface->object()) : nullptr;
    }
    // The goal questionnaire, opened from the goals page.
    QObject *openQuestionnaire()
    {
        path()->append(AdjustGoalsPageLink {});
        QQuickItem *generate = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (generate = child("autoGenerateButton")) && generate->isVisible(); }))
            return nullptr;
        generate->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QQuickItem *questionnaire = nullptr;
        if (!QTest::qWaitFor([&] { return (questionnaire = shown("questionnaire")); }))
            return nullptr;
        return questionnaire->property("viewModel").value<QObject *>();
    }

    // Opens the screen as a user gets there.
    void open(Screen screen)
    {
        switch (screen) {
        case StreakAward:
        case StreakLost:
            m_context->streak()->setAwardOrLost(screen == StreakAward);
            m_context->streak()->setShowPopup(true);
            break;
        case DeleteQuestion:
            mainView()->property("deleteAccount").value<QObject *>()->setProperty("showingOverlay", true);
            break;
        case UpdateAlert:
            viewModel()->setShowingUpdateAlert(true);
            break;
        case LogFoodPopup:
            clickAt(child("logButton"));
            break;
        case ScanningTips:
        case CameraSheet:
            m_context->camera().setOpen(true);
            QTRY_VERIFY(shown("scanNowButton"));
            if (screen == CameraSheet) {
                clickAt(shown("scanNowButton"));
                QTRY_VERIFY(shown("deniedGalleryButton"));
            }
            break;
        case ShareSheet:
            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
            QTRY_COMPARE(depth(), 2);
            clickAt(itemNamed(topPage(), QStringLiteral("shareButton")));
            break;
        case WidgetSheet: {
            viewModel()->setTab(2);
            QQuickItem *howTo = nullptr;
            QTRY_VERIFY((howTo = shown("howToAddButton")));
            howTo->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            break;
        }
        case Questionnaire:
            QVERIFY(openQuestionnaire());
            break;
        case NotificationRequest:
            QVERIFY(onboardingAt(QStringLiteral("notifications")));
            break;
        case SignUpFailed: {
            OnboardingViewModel *vm = onboardingAt(QStringLiteral("signUp"));
            QVERIFY(vm);
            vm->setProperty("showingAlert", true);
            break;
        }
        }
        QVERIFY(waitForRest());
    }

private slots:
    void init()
    {
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup() { closeMainWindow(); }

    // Each popup, sheet and question reads as a dialog or an alert under its title, with
    // its message as its description, and has the keyboard inside it.
    void dialogsReadTheirTitleAndMessage_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("around"); // the keyboard may be on what holds it
        const int dialog = QAccessible::Dialog;
        const int alert = QAccessible::AlertMessage;
        QTest::newRow("streak popup, a day logged") << int(StreakAward) << dialog << "Day streak"
                                                    << "Every day matters for hitting your goal!" << false;
        QTest::newRow("streak popup, a streak lost")
            << int(StreakLost) << dialog << "Day streak lost"
            << "Don’t give up. Log your meals today to get back on track!" << false;
        QTest::newRow("delete-account question")
            << int(DeleteQuestion) << alert << "Delete account?"
            << "Are you sure you want to permanently delete your account?" << false;
        QTest::newRow("new-version alert")
            << int(UpdateAlert) << alert << "New version available"
            << "There are new features available, please update your app" << false;
        QTest::newRow("log-food popup") << int(LogFoodPopup) << dialog << "Log food"
                                        << "" << false;
        QTest::newRow("scanning tips, over the camera")
            << int(ScanningTips) << dialog << "Best scanning practices"
            << "" << true;
        QTest::newRow("the camera, none here") << int(CameraSheet) << dialog << "Camera"
                                               << "We can't see your camera" << false;
        QTest::newRow("share sheet") << int(ShareSheet) << dialog << "Share"
                                     << "" << false;
        QTest::newRow("add-widget sheet") << int(WidgetSheet) << dialog << "Add the overview widget"
                                          << "" << false;
        QTest::newRow("goal questionnaire") << int(Questionnaire) << dialog << "Auto Generate Goals"
                                            << "" << false;
        QTest::newRow("notification request")
            << int(NotificationRequest) << alert << "“Brivo” Would Like to Send You Notifications"
            << "Notifications may include alerts, sounds and icon badges." << true;
        QTest::newRow("sign-up failed")
            << int(SignUpFailed) << alert << "An error occured while attemping to sign you up"
            << "" << false;
    }
    void dialogsReadTheirTitleAndMessage()
    {
        QFETCH(int, screen);
        QFETCH(int, role);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, around);
        open(Screen(screen));
        if (QTest::currentTestFailed())
            return;
        QAccessibleInterface *found = nullptr;
        QTRY_VERIFY2((found = node(QAccessible::Role(role), title)), qPrintable(title));
        QVERIFY2(found->text(QAccessible::Description).contains(message),
            qPrintable(found->text(QAccessible::Description)));
        QTRY_VERIFY2(itemOf(found) == focused() || itemOf(found)->isAncestorOf(focused())
                || (around && focused()->isAncestorOf(itemOf(found))),
            qPrintable(AccessibilityCheck::where(focused())));
    }

    // Each question's answers are a group named by the question, and an answer's second
    // line is read with it, on the onboarding's pages and in the goal questionnaire.
    void questionsNameTheirAnswers_data()
    {
        QTest::addColumn<QString>("page"); // an onboarding page, or the questionnaire's step
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("gender") << "gender"
                                << "Choose your Gender"
                                << "Female"
                                << "";
        QTest::newRow("workouts") << "workouts"
                                  << "How many workouts do you do per week?"
                                  << "3-5"
                                  << "A few workouts per week";
        QTest::newRow("other apps") << "otherCalorieTrackingApps"
                                    << "Have you tried other calorie tracking apps?"
                                    << "Yes"
                                    << "";
        QTest::newRow("goal") << "goalType"
                              << "What is your goal?"
                              << "Maintain"
                              << "";
        QTest::newRow("diet") << "specificDiet"
                              << "Do you follow a specific diet?"
                              << "Vegan"
                              << "";
        QTest::newRow("questionnaire, workouts") << "questionnaire workouts"
                                                 << "How many workouts do you do per week?"
                                                 << "3-5"
                                                 << "";
    }
    void questionsNameTheirAnswers()
    {
        QFETCH(QString, page);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, secondLine);
        if (page.startsWith(QLatin1String("questionnaire")))
            QVERIFY(openQuestionnaire());
        else
            QVERIFY(onboardingAt(page));
        // The answer, whatever control it reads as.
        QAccessibleInterface *option = nullptr;
        QTRY_VERIFY2((option = answerNode(answer)), qPrintable(answer));
        QAccessibleInterface *group = option->parent();
        QVERIFY(group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), question);
        // The second line comes first, before where the answer stands among the others.
        QVERIFY2(option->text(QAccessible::Description).startsWith(secondLine),
            qPrintable(option->text(QAccessible::Description)));
    }

    // The count of servings the two buttons beside it change is read with each of them,
    // and follows what they do.
    void servingsAreReadWithTheirButtons_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("More servings") << 2.0 << "plusButton"
                                       << "2 servings"
                                       << "2.5 servings";
        QTest::newRow("Fewer servings") << 2.0 << "minusButton"
                                        << "2 servings"
                                        << "1.5 servings";
        QTest::newRow("Fewer servings, down to one") << 1.5 << "minusButton"
                                                     << "1.5 servings"
                                                     << "1 serving";
    }
    void servingsAreReadWithTheirButtons()
    {
        QFETCH(double, quantity);
        QFETCH(QString, button);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Food food = mealNow(QStringLiteral("Oat porridge"), 320);
        food.quantity = quantity;
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *control = itemNamed(topPage(), button);
        QVERIFY(control);
        AccessibilityCheck::shownInterfaces(m_window);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QTRY_COMPARE(iface->text(QAccessible::Description), before);
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE(iface->text(QAccessible::Description), after);
        // The count drawn is the count read.
        QVERIFY(
            after.startsWith(itemNamed(topPage(), QStringLiteral("servingText"))->property("text").toString()
                + QLatin1Char(' ')));
    }

    // A meal whose analysis fails is said to a screen reader as it fails, wherever the
    // keyboard is; a card that was failed already when the page was built says nothing.
    void aFailedMealIsSaid()
    {
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        QList<QQuickItem *> cards;
        QTRY_VERIFY(!(cards = itemsNamed(mainView(), QStringLiteral("pendingFoodCard"))).isEmpty());
        // The preview's own analysis in flight may be said as it starts; nothing of a failure.
        if (QAccessibleInterface *said = node(QAccessible::Notification, QString()))
            QCOMPARE(AccessibilityCheck::readerName(said), QStringLiteral("Analysing food"));
        child("streakChip")->forceActiveFocus(Qt::TabFocusReason);
        m_context->pendingLogs()->addTextFood(QStringLiteral("a bowl of soup"), Clock::current().now());
        // The new card, and what a reader gets the moment its failure comes on.
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = [&]() -> QQuickItem * {
            for (QQuickItem *each : itemsNamed(mainView(), QStringLiteral("pendingFoodCard")))
                if (each->property("loading").toBool())
                    return each;
            return nullptr;
        }()));
        QQuickItem *noticeItem = child("readerNotice");
        QVERIFY(noticeItem);
        QStringList saidOnShow;
        const QMetaObject::Connection watch = connect(noticeItem, &QQuickItem::visibleChanged, this, [&] {
            if (noticeItem->isVisible())
                saidOnShow.append(AccessibilityCheck::accessible(noticeItem, "name").toString());
        });
        const auto unwatch = qScopeGuard([&] { disconnect(watch); });
        QTRY_VERIFY(!card->property("loading").toBool());
        const QString failure
            = card->property("errorTitle").toString() + ". " + card->property("errorMessage").toString();
        QVERIFY(!card->property("errorTitle").toString().isEmpty());
        QAccessibleInterface *notice = nullptr;
        QTRY_VERIFY((notice = node(QAccessible::Notification, failure)));
        QCOMPARE(itemOf(notice), noticeItem);
        QCOMPARE(AccessibilityCheck::readerName(notice), failure);
        QCOMPARE(saidOnShow.count(failure), 1);
        QCOMPARE(focused(), child("streakChip"));
    }
};

QTEST_MAIN(TestMainViewWords)
#include "tst_mainviewwords.moc"
