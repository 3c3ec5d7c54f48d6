#include "DrainEvents.h"
#include "StoreFixtures.h"
#include "model/Food.h"

#include "home/WidgetReloads.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/WidgetCenter.h"
#include "services/Preferences.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
const QTimeZone kReloadsZone(QByteArray("Asia/Tokyo"));
const QDateTime kReloadsNow(QDate(2026, 7, 3), QTime(20, 0), kReloadsZone);

Food reloadsFood(const QDateTime &date)
{
    Food food;
    food.id = QUuid::createUuid();
    food.name = QStringLiteral("Soup");
    food.date = date;
    food.servingCalories = 400;
    food.quantity = 1;
    return food;
}

QString reloadsSocket()
{
    return QStringLiteral("brivo-reloads-test-%1").arg(QCoreApplication::applicationPid());
}

// What a change is made on: a profile (onboarded or not) with a food of today and one of
// yesterday already stored, and a widget listening on a socket of the test's own.
struct ReloadsRun
{
    ScopedStore store;
    QTemporaryDir dir;
    Preferences preferences { KeyValueSuite::atPath(dir.filePath(QStringLiteral("suite.json"))) };
    WidgetTimelineListener widget { reloadsSocket() };
    WidgetCenter center { reloadsSocket() };
    QSignalSpy reloads { &widget, &WidgetTimelineListener::reloadRequested };
    Food today = reloadsFood(kReloadsNow.addSecs(-3600));
    Food yesterday = reloadsFood(kReloadsNow.addDays(-1));

    explicit ReloadsRun(const Clock &clock, bool onboarded)
        : store(true, &clock)
    {
        preferences.setOnboarded(onboarded);
        FoodActionsCoreData::addFood(store, today);
        FoodActionsCoreData::addFood(store, yesterday);
    }
};

using ReloadsChange = std::function<void(ReloadsRun &)>;
} // namespace

Q_DECLARE_METATYPE(ReloadsChange)

// The app asks the widgets to read the day again once for each change that can move the
// figures they draw: a food or exercise of today (the wipe included) or a preference the
// figures are made from, however many writes the change makes; nothing for another day's
// log or another preference; and, once the widgets show their set-up notice, nothing more
// until onboarding is finished again.
class TestWidgetReloads : public QObject
{
    Q_OBJECT

    FixedClock m_clock { kReloadsNow, kReloadsZone };

private slots:
    void oneRequestForEachChangeThatMovesTheFigures_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<ReloadsChange>("change");
        QTest::addColumn<int>("requests");

        QTest::newRow("a food of today logged") << true << ReloadsChange([](ReloadsRun &run) {
            FoodActionsCoreData::addFood(run.store, reloadsFood(kReloadsNow));
        }) << 1;
        QTest::newRow("a food of yesterday logged") << true << ReloadsChange([](ReloadsRun &run) {
            FoodActionsCoreData::addFood(run.store, reloadsFood(kReloadsNow.addDays(-1)));
        }) << 0;
        QTest::newRow("a food of tomorrow logged") << true << ReloadsChange([](ReloadsRun &run) {
            FoodActionsCoreData::addFood(run.store, reloadsFood(kReloadsNow.addDays(1)));
        }) << 0;
        QTest::newRow("today's food moved to yesterday") << true << ReloadsChange([](ReloadsRun &run) {
            Food moved = run.today;
            moved.date = moved.date.addDays(-1);
            FoodActionsCoreData::updateFood(run.store, moved.id, moved);
        }) << 1;
        QTest::newRow("an exercise of today logged") << true << ReloadsChange([](ReloadsRun &run) {
            Exercise workout;
            workout.id = QUuid::createUuid();
            workout.type = ExerciseType::running;
            workout.duration = 30;
            workout.met = 9.5;
            workout.weight = 70;
            workout.date = kReloadsNow;
            ExerciseActions::addExercise(run.store, workout);
        }) << 1;
        QTest::newRow("a food saved for later") << true << ReloadsChange([](ReloadsRun &run) {
            SavedFoodActions::addSavedFood(run.store, SavedFood::fromFood(reloadsFood(kReloadsNow), false));
        }) << 0;
        QTest::newRow("the store wiped")
            << true << ReloadsChange([](ReloadsRun &run) { QVERIFY(run.store.controller().deleteAll()); })
            << 1;
        QTest::newRow("the burned-calories switch")
            << true << ReloadsChange([](ReloadsRun &run) { run.preferences.setIsBurnedCalories(true); }) << 1;
        QTest::newRow("four goals saved together") << true << ReloadsChange([](ReloadsRun &run) {
            QVERIFY(!run.preferences.saveTogether([&run] {
                run.preferences.setCalorieGoal(2400);
                run.preferences.setProteinGoal(80);
                run.preferences.setCarbsGoal(100);
                run.preferences.setFatsGoal(40);
            }));
        }) << 1;
        QTest::newRow("a weigh-in") << true
                                    << ReloadsChange([](ReloadsRun &run) { run.preferences.setWeight(86); })
                                    << 1;
        QTest::newRow("a unit switch") << true << ReloadsChange([](ReloadsRun &run) {
            run.preferences.setMeasurementType(MeasurementType::metric);
            run.preferences.setHeight(170);
            run.preferences.setWeight(88);
        }) << 1;
        QTest::newRow("a preference the figures are not made from")
            << true << ReloadsChange([](ReloadsRun &run) { run.preferences.setIsDismissedBurnedPopup(true); })
            << 0;
        QTest::newRow("a food and a goal in one pass") << true << ReloadsChange([](ReloadsRun &run) {
            FoodActionsCoreData::addFood(run.store, reloadsFood(kReloadsNow));
            run.preferences.setCalorieGoal(1800);
        }) << 1;
        QTest::newRow("signing out: the flag and the wipe") << true << ReloadsChange([](ReloadsRun &run) {
            run.preferences.setOnboarded(false);
            QVERIFY(run.store.controller().deleteAll());
        }) << 1;
        QTest::newRow("onboarding finished")
            << false << ReloadsChange([](ReloadsRun &run) { run.preferences.setOnboarded(true); }) << 1;
        QTest::newRow("an answer during onboarding")
            << false << ReloadsChange([](ReloadsRun &run) { run.preferences.setCalorieGoal(1700); }) << 0;
    }

    void oneRequestForEachChangeThatMovesTheFigures()
    {
        QFETCH(bool, onboarded);
        QFETCH(ReloadsChange, change);
        QFETCH(int, requests);
        ReloadsRun run(m_clock, onboarded);
        QVERIFY(run.widget.listen());
        WidgetReloads reloads(&run.store.controller(), run.preferences, run.center, m_clock);
        QSignalSpy requested(&reloads, &WidgetReloads::requested);

        change(run);
        // The request goes out once the pass that made the change is over, every step of
        // the change in by then; the widget hears it.
        if (requests > 0)
            QTRY_COMPARE(requested.size(), requests);
        drainEvents();
        QCOMPARE(requested.size(), requests);
        QTRY_COMPARE(run.reloads.size(), requests);

        // The next change is told again, as the first one was.
        if (requests == 1 && run.preferences.onboarded()) {
            FoodActionsCoreData::addFood(run.store, reloadsFood(kReloadsNow));
            QTRY_COMPARE(requested.size(), 2);
        }
    }

    // An account deleted step by step: the widgets are told once that there are no figures
    // to show; the wipe and the profile's removal after it, in later passes, ask nothing.
    void oneRequestWhileTheAccountGoes()
    {
        ReloadsRun run(m_clock, true);
        WidgetReloads reloads(&run.store.controller(), run.preferences, run.center, m_clock);
        QSignalSpy requested(&reloads, &WidgetReloads::requested);
        run.preferences.setOnboarded(false);
        QTRY_COMPARE(requested.size(), 1);
        QVERIFY(run.store.controller().deleteAll());
        drainEvents();
        QVERIFY(run.preferences.removeValues({ QStringLiteral("calorieGoal"), QStringLiteral("weight") }));
        drainEvents();
        QCOMPARE(requested.size(), 1);
        // A new start: onboarding finished again asks them for figures.
        run.preferences.setOnboarded(true);
        QTRY_COMPARE(requested.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestWidgetReloads)
#include "tst_widgetreloads.moc"
