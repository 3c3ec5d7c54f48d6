#include "DrainEvents.h"
#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "TestSupport.h"

#include "home/DailyLogsViewModel.h"
#include "model/DayFigures.h"
#include "model/Numbers.h"
#include "onboarding/AccountDeletion.h"
#include "platform/HealthStore.h"
#include "platform/Shared.h"
#include "platform/WidgetCenter.h"
#include "settings/AdjustGoalsViewModel.h"
#include "settings/ProfileViewModel.h"
#include "settings/SettingsRoutes.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetViewModel.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <functional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<qint64()>)

// Every view of the day's figures follows every change that moves them: home, the Settings
// tab's widget previews, and both widgets running beside the real app, which keeps its
// data in the data root's files as it does when run and asks the widgets to reload over its
// socket. After each change the widgets draw home's figures within two seconds, and each
// change makes each widget publish once.
class TestWidgetsFollow : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    using Change = std::function<void()>;
    using Expected = std::function<qint64()>;

    // The day: a 1300 kcal lunch (20 g protein, 30 g carbs, 10 g fats), a 30-minute run
    // (MET 9.5 at 70 kg: 349 kcal) and 10,000 steps walked by 170 cm and 88 kg (471 kcal):
    // 820 burned. With burned calories added 2000 - (1300 - 820) = 1520 are left, without
    // them 700.
    static constexpr qint64 kLeftAdded = 1520;
    static constexpr qint64 kLeftNotAdded = 700;

    // The two widgets, each on its host listening on the app's reload socket.
    struct Widgets
    {
        WidgetViewModel small;
        WidgetViewModel medium;
        WidgetHost smallHost;
        WidgetHost mediumHost;
        QSignalSpy smallPublished { &smallHost, &WidgetHost::published };
        QSignalSpy mediumPublished { &mediumHost, &WidgetHost::published };

        Widgets(const WidgetSources &sources, Scheduler *scheduler)
            : smallHost(WidgetHost::Kind::small, sources, &small, {}, scheduler)
            , mediumHost(WidgetHost::Kind::medium, sources, &medium, {}, scheduler)
        {
        }
    };
    std::unique_ptr<Widgets> m_widgets;
    Food m_lunch;

    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    void openTab(const char *name) { clickSettled(child(name)); }
    QDateTime today(QTime time) const { return QDateTime(Clock::today(), time); }

    DayFigures home() const { return m_context->dailyLogs()->figures(); }
    ProfileViewModel *previews() const { return m_window->findChild<ProfileViewModel *>(); }

    static void writeSteps(qint64 steps, QTime start)
    {
        HealthStore health(HealthStore::defaultFilePath());
        const QDateTime from(Clock::today(), start);
        QVERIFY(health.recordSteps(from, from.addSecs(3600), steps));
    }

    // The day in the data root's files, the window on it with the switch as given, the
    // Settings tab built once, and both widgets open and showing home's figures.
    void openDay(bool burnedAdded, Scheduler *widgetScheduler = nullptr)
    {
        m_widgets.reset();
        closeMainWindow();
        const WidgetSources files = WidgetSources::defaults();
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(files.storePath + suffix);
        removeHealthFile();
        {
            HealthStore health(HealthStore::defaultFilePath());
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        }
        writeSteps(10000, QTime(1, 0));
        m_lunch = mealNow(QStringLiteral("Lunch"), 1300);
        m_lunch.date = today(QTime(9, 0));
        m_lunch.protein = 20;
        m_lunch.carbs = 30;
        m_lunch.fats = 10;
        openMainWindow(false, false, [&](AppContext &context) {
            Preferences &p = context.preferences();
            p.removeValues({ QStringLiteral("unitsGiven") });
            p.setMeasurementType(MeasurementType::metric);
            p.setHeight(170);
            p.setWeight(88);
            p.setGoal(80);
            p.setBirthday(Clock::current().now().addYears(-30).addDays(-1));
            p.setCalorieGoal(2000);
            p.setProteinGoal(60);
            p.setCarbsGoal(90);
            p.setFatsGoal(30);
            p.setIsBurnedCalories(burnedAdded);
            FoodActionsCoreData::addFood(context.store(), m_lunch);
            Exercise run = runNow();
            run.date = today(QTime(7, 0));
            run.met = 9.5;
            ExerciseActions::addExercise(context.store(), run);
        });
        QTRY_COMPARE(home().caloriesLeft, burnedAdded ? kLeftAdded : kLeftNotAdded);
        // The previews' tab is built the first time it shows, and stays.
        openTab("tabSettings");
        QTRY_VERIFY(previews());
        openTab("tabHome");

        WidgetSources sources = WidgetSources::defaults();
        sources.clock = &Clock::current();
        m_widgets = std::make_unique<Widgets>(sources, widgetScheduler);
        QVERIFY(m_widgets->smallHost.start());
        QVERIFY(m_widgets->mediumHost.start());
        QTRY_COMPARE(m_widgets->small.figures(), home());
        QTRY_COMPARE(m_widgets->medium.figures(), home());
        settle();
        m_widgets->smallPublished.clear();
        m_widgets->mediumPublished.clear();
    }

    // Everything a step set going is over: the app's request has gone out over the socket
    // and the widgets' loads have run and published.
    static void settle()
    {
        for (int round = 0; round < 4; ++round) {
            drainEvents(50);
            QThreadPool::globalInstance()->waitForDone();
        }
    }

    // The Settings tab's switch, as the user turns it.
    void turnSwitch()
    {
        openTab("tabSettings");
        clickSettled(child("burnedCaloriesSwitch"));
    }
    // "Update your weight" on the Analytics tab: the kilogram wheel two down, saved.
    void weighIn()
    {
        openTab("tabAnalytics");
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = child("updateWeightButton")) && update->isVisible());
        clickSettled(update);
        QTRY_COMPARE(depth(), 2);
        QQuickItem *wheel = nullptr;
        QTRY_VERIFY((wheel = onTop("kgWheel")));
        clickSettled(wheel);
        QTRY_VERIFY(wheel->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Down);
        QTest::keyClick(m_window, Qt::Key_Down);
        clickSettled(onTop("saveChangesButton"));
        QTRY_COMPARE(depth(), 1);
        QCOMPARE(m_context->preferences().weight(), 86);
    }
    // "Auto Generate Goals" on the goals page, every answer as it starts.
    void regenerateGoals()
    {
        path()->append(AdjustGoalsPageLink {});
        QTRY_COMPARE(depth(), 2);
        clickSettled(onTop("autoGenerateButton"));
        const auto questionnaire = [this]() -> QObject * {
            QQuickItem *view = onTop("questionnaire");
            return view && view->isVisible() ? view->property("viewModel").value<QObject *>() : nullptr;
        };
        QTRY_VERIFY(questionnaire());
        const qint64 before = m_context->preferences().calorieGoal();
        for (int i = 0; i < 10 && questionnaire(); ++i) {
            if (questionnaire()->property("currentPage").toString() == QLatin1String("goalType"))
                questionnaire()->setProperty("goalType", QStringLiteral("Lose weight"));
            clickSettled(onTop("questionnaireNext"));
        }
        QTRY_VERIFY(!questionnaire());
        QTRY_VERIFY_WITH_TIMEOUT(m_context->preferences().calorieGoal() != before, 5000);
    }

private slots:
    void cleanup()
    {
        m_widgets.reset();
        closeMainWindow();
        removeHealthFile();
    }

    void widgetsFollowEachChange_data()
    {
        QTest::addColumn<bool>("burnedAdded"); // the switch before the change
        QTest::addColumn<Change>("change");
        QTest::addColumn<Expected>("left"); // the calories left home shows after it
        QTest::addColumn<bool>("signedOut"); // the widgets show the set-up notice after it

        const auto fixed = [](qint64 left) { return Expected([left] { return left; }); };
        QTest::newRow("burned-calories switch turned off")
            << true << Change([this] { turnSwitch(); }) << fixed(kLeftNotAdded) << false;
        QTest::newRow("burned-calories switch turned on")
            << false << Change([this] { turnSwitch(); }) << fixed(kLeftAdded) << false;
        QTest::newRow("a food logged") << true << Change([this] {
            FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Apple"), 500));
        }) << fixed(kLeftAdded - 500) << false;
        QTest::newRow("a food edited") << true << Change([this] {
            Food lunch = m_lunch;
            lunch.servingCalories = 1000;
            FoodActionsCoreData::updateFood(m_context->store(), lunch.id, lunch);
        }) << fixed(kLeftAdded + 300) << false;
        QTest::newRow("a food served again, twice as much") << true << Change([this] {
            Food lunch = m_lunch;
            lunch.quantity = 2;
            FoodActionsCoreData::updateFood(m_context->store(), lunch.id, lunch);
        }) << fixed(kLeftAdded - 1300) << false;
        QTest::newRow("a food deleted")
            << true << Change([this] { FoodActionsCoreData::deleteFood(m_context->store(), m_lunch.id); })
            << fixed(kLeftAdded + 1300) << false;
        // 30 minutes at MET 9.8 and 70 kg burn 360.
        QTest::newRow("an exercise logged")
            << true << Change([this] { ExerciseActions::addExercise(m_context->store(), runNow()); })
            << fixed(kLeftAdded + 360) << false;
        // 10,000 steps by 170 cm and 86 kg burn 461 instead of 471.
        QTest::newRow("a weigh-in") << true << Change([this] { weighIn(); }) << fixed(kLeftAdded - 10)
                                    << false;
        QTest::newRow("goals edited by hand") << true << Change([this] {
            AdjustGoalsViewModel goals;
            goals.setEnvironment(&m_context->environment());
            goals.setServices(m_context->settings());
            goals.setCalories(2400);
            goals.setProtein(80);
            QVERIFY(goals.done());
        }) << fixed(kLeftAdded + 400) << false;
        QTest::newRow("goals generated again")
            << true << Change([this] { regenerateGoals(); })
            << Expected([this] { return m_context->preferences().calorieGoal() - 480; }) << false;
        // The body counts as the user gave it: no figure moves, and the widgets read it again.
        QTest::newRow("a unit switch")
            << true << Change([this] { switchUnitsOnPersonalDetails(); }) << fixed(kLeftAdded) << false;
        // 5,000 more steps: 15,000 burn 707.
        QTest::newRow("steps written into the health file")
            << true << Change([] { writeSteps(5000, QTime(2, 0)); }) << fixed(kLeftAdded + 236) << false;
        QTest::newRow("signing out") << true << Change([this] { m_context->auth()->signOut(); }) << fixed(0)
                                     << true;
        QTest::newRow("deleting the account")
            << true << Change([this] { m_context->accountDeletion()->start(); }) << fixed(0) << true;
    }

    void widgetsFollowEachChange()
    {
        QFETCH(bool, burnedAdded);
        QFETCH(Change, change);
        QFETCH(Expected, left);
        QFETCH(bool, signedOut);
        openDay(burnedAdded);

        change();
        if (signedOut) {
            QTRY_COMPARE_WITH_TIMEOUT(m_widgets->small.state(), QStringLiteral("notOnboarded"), 2000);
            QTRY_COMPARE_WITH_TIMEOUT(m_widgets->medium.state(), QStringLiteral("notOnboarded"), 2000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(home().caloriesLeft, left(), 2000);
            QTRY_COMPARE_WITH_TIMEOUT(m_widgets->small.figures(), home(), 2000);
            QTRY_COMPARE_WITH_TIMEOUT(m_widgets->medium.figures(), home(), 2000);
            // The previews count what was burned whatever the switch says.
            const DayFigures day = home();
            const qint64 previewLeft = day.burnedCaloriesAdded
                ? day.caloriesLeft
                : Numbers::add(day.caloriesLeft, day.burnedCalories);
            QTRY_COMPARE_WITH_TIMEOUT(previews()->figures().caloriesLeft, previewLeft, 2000);
            QCOMPARE(previews()->figures().totalCaloriesGoal, day.totalCaloriesGoal);
            QCOMPARE(previews()->figures().proteinGoal, day.proteinGoal);
            QCOMPARE(previews()->figures().proteinConsumed, day.proteinConsumed);
        }

        // One publish of each widget for the one change.
        settle();
        QCOMPARE(m_widgets->smallPublished.size(), 1);
        QCOMPARE(m_widgets->mediumPublished.size(), 1);
    }

    // Midnight, with the app and both widgets open: home and the widgets start the new day
    // from a fresh budget, each widget publishing once however many of its timers see the
    // day turn; the app asks nothing of them.
    void widgetsTurnWithTheDayOnce()
    {
        FixedClock clock(QDateTime(QDate(2026, 5, 12), QTime(23, 59, 30)));
        ManualScheduler scheduler(&clock);
        const ScopedClock installed(&clock);
        Shared<Scheduler>::set(&scheduler);
        const auto restore = qScopeGuard([] { Shared<Scheduler>::set(nullptr); });
        // The widgets and the window go before the scheduler and the clock they were given.
        const auto closes = qScopeGuard([this] {
            m_widgets.reset();
            closeMainWindow();
        });
        openDay(true, &scheduler);

        scheduler.advance(31s);
        QTRY_COMPARE_WITH_TIMEOUT(home().totalCalories, 0, 2000);
        QCOMPARE(home().caloriesLeft, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(m_widgets->small.figures(), home(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(m_widgets->medium.figures(), home(), 2000);
        settle();
        // A minute on, the watches look again and find the same day.
        scheduler.advance(61s);
        settle();
        QCOMPARE(m_widgets->smallPublished.size(), 1);
        QCOMPARE(m_widgets->mediumPublished.size(), 1);
    }
};

QTEST_MAIN(TestWidgetsFollow)
#include "tst_widgetsfollow.moc"
