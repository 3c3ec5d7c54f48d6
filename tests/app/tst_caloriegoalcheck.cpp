/*
 * Runs CalorieGoalCheck on fixed and stored figures and pins down when it reports a hit: the net
 * calories of the previous local day must lie within 100 of the goal. Before each test, init()
 * stops the clock at 09:15 on 30 March 2026 in Berlin, opens a fresh preferences file and installs
 * both globally; cleanup() takes them out again. The stored mark lastDayLoggedCalorieGoal links
 * successive runs inside a test, because a hit sets it and it then holds back another run that
 * day. Figures come from sources() or from a real store, and the last test leaves the check aside
 * to log saved food through MainViewModel.
 */
#include "RecordingFoodQueue.h"
#include "StoreFixtures.h"
#include "app/CalorieGoalCheck.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "model/Food.h"
#include "model/SavedFood.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/KeyValueSuite.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/CopyLogActions.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"

#include <QTemporaryDir>
#include <QTest>

// Records tracked events with their properties.
class EventRecorder : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    void setProfileProperty(const QString &, const QVariant &) override { }
    void setProfileProperties(const QVariantMap &) override { }
    QList<QPair<QString, QVariantMap>> events;
};

// The check of the previous day's calories against the goal.
class TestCalorieGoalCheck : public QObject
{
    Q_OBJECT

private:
    // A zone with summer time, so that a local day is not always 24 hours long.
    const QTimeZone m_zone { "Europe/Berlin" };
    QTemporaryDir m_dir;
    // Numbers the preferences files, since the folder is shared by the tests of this object and a
    // mark left by one test must not reach the next.
    int m_files = 0;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FixedClock> m_clock;

    // One day's figures as the sources give them; the bounds of the last query are kept.
    CalorieDaySources sources(qint64 eaten, qint64 burnedByExercise, qint64 steps, bool failFetch = false)
    {
        CalorieDaySources s;
        s.foods = [=, this](const QDateTime &start, const QDateTime &end,
                      QString *error) -> std::optional<QList<Food>> {
            // The bounds are kept before the failure branch, so they are recorded for a failing
            // query too.
            m_start = start;
            m_end = end;
            if (failFetch) {
                *error = QStringLiteral("disk I/O error");
                return std::nullopt;
            }
            return QList<Food> { Food { .servingCalories = eaten, .quantity = 1 } };
        };
        // The exercise calories are split between this source and healthExercises, so the check
        // must add both. With 300 burned each gives 150; counting only one would turn 2300 eaten
        // into 2150 net and miss a goal of 2000. The second half is taken by subtraction, so an
        // odd total loses nothing to integer division.
        s.exercises = [=](const QDateTime &, const QDateTime &, QString *) -> std::optional<QList<Exercise>> {
            return QList<Exercise> { Exercise { .externalCalories = burnedByExercise / 2 } };
        };
        s.healthExercises = [=](const QDateTime &) {
            return QList<Exercise> { Exercise { .source = Exercise::DataSource::external,
                .externalCalories = burnedByExercise - burnedByExercise / 2 } };
        };
        // Key 12 holds the steps that have to count for yesterday. Key 13 is a decoy: 99999 steps
        // would burn 4999 calories and push the "exactly the goal" row far out of range.
        s.stepCountPastTwoWeeks = [=] { return QHash<int, qint64> { { 12, steps }, { 13, 99999 } }; };
        s.caloriesBurnedFromSteps = [](qint64 count) { return count / 20; };
        return s;
    }
    QDateTime m_start;
    QDateTime m_end;

private slots:
    void init()
    {
        // The morning after the clocks went forward, which makes yesterday the short day of 29
        // March.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 30), QTime(9, 15), m_zone), m_zone);
        Clock::install(m_clock.get());
        m_preferences = std::make_unique<Preferences>(
            KeyValueSuite::atPath(m_dir.filePath(QStringLiteral("prefs-%1.json").arg(++m_files))));
        Shared<Preferences>::set(m_preferences.get());
        // The mark lies weeks back, so the first run in a test is not turned away as already
        // logged.
        m_preferences->setLastDayLoggedCalorieGoal(QDateTime(QDate(2026, 3, 1), QTime(8, 0), m_zone));
    }
    void cleanup()
    {
        // The globals hold plain pointers to objects owned by this fixture, so they are cleared
        // before the next init() replaces those objects.
        Shared<Preferences>::set(nullptr);
        Clock::install(nullptr);
    }

    // Each row works out as eaten - burned - steps / 20, compared with the goal. 2400 - 300 = 2100
    // is exactly 100 above 2000 and still a hit, while 2401 gives 2101 and misses.
    void judgement_data()
    {
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<qint64>("burned");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<bool>("hit");
        QTest::newRow("exactly the goal") << 2300ll << 300ll << 0ll << 2000ll << true;
        QTest::newRow("100 above") << 2400ll << 300ll << 0ll << 2000ll << true;
        QTest::newRow("100 below") << 2200ll << 300ll << 0ll << 2000ll << true;
        QTest::newRow("101 above") << 2401ll << 300ll << 0ll << 2000ll << false;
        QTest::newRow("101 below") << 2199ll << 300ll << 0ll << 2000ll << false;
        QTest::newRow("steps count as burned")
            << 2600ll << 300ll << 6000ll << 2000ll << true; // 300 from steps
        // Net 0 is exactly 100 below this goal, so an empty day can count as a hit.
        QTest::newRow("nothing logged, goal 100") << 0ll << 0ll << 0ll << 100ll << true;
        QTest::newRow("nothing logged, goal 2000") << 0ll << 0ll << 0ll << 2000ll << false;
    }

    void judgement()
    {
        QFETCH(qint64, eaten);
        QFETCH(qint64, burned);
        QFETCH(qint64, steps);
        QFETCH(qint64, goal);
        QFETCH(bool, hit);
        EventRecorder analytics;
        const auto outcome
            = CalorieGoalCheck::run(sources(eaten, burned, steps), goal, *m_preferences, *m_clock, analytics);
        QCOMPARE(outcome == CalorieGoalCheck::Outcome::Hit, hit);
        // A miss must not send an event at all.
        QCOMPARE(analytics.events.size(), hit ? 1 : 0);
        if (hit) {
            QCOMPARE(analytics.events.first().first, QStringLiteral("calorie_goal_hit"));
            // Yesterday as a moment: now minus one day, not the start of that day.
            QCOMPARE(analytics.events.first().second.value(QStringLiteral("date")).toDateTime(),
                m_clock->now().addDays(-1));
        }
    }

    void theDayJudgedIsYesterdayInFull()
    {
        EventRecorder analytics;
        CalorieGoalCheck::run(sources(0, 0, 0), 2000, *m_preferences, *m_clock, analytics);
        // 29 March 2026 is 23 hours long in Berlin (summer time begins).
        QCOMPARE(m_start, QDateTime(QDate(2026, 3, 29), QTime(0, 0), m_zone));
        // The end is today's local midnight. Going back a flat 24 hours from it would land on 28
        // March at 23:00, so the start has to come from the calendar.
        QCOMPARE(m_end, QDateTime(QDate(2026, 3, 30), QTime(0, 0), m_zone));
    }

    void atMostOnceADay()
    {
        EventRecorder analytics;
        QCOMPARE(CalorieGoalCheck::run(sources(2000, 0, 0), 2000, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::Hit);
        QCOMPARE(m_preferences->lastDayLoggedCalorieGoal(), m_clock->now());
        m_clock->advanceSeconds(3600 * 14); // 23:15 the same day
        QCOMPARE(CalorieGoalCheck::run(sources(2000, 0, 0), 2000, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::AlreadyLogged);
        // Only 15 hours have passed since the mark was set, so the limit goes by calendar day and
        // not by elapsed time.
        m_clock->advanceSeconds(3600); // 00:15 the next day judges the day just ended
        QCOMPARE(CalorieGoalCheck::run(sources(2000, 0, 0), 2000, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::Hit);
        QCOMPARE(analytics.events.size(), 2);
    }

    void aFailedFetchChangesNothing()
    {
        EventRecorder analytics;
        const QDateTime before = m_preferences->lastDayLoggedCalorieGoal();
        // The figures would be a hit if the fetch worked, so only the failure keeps the event and
        // the mark back. With the mark unchanged, a later run that day is not blocked.
        QCOMPARE(CalorieGoalCheck::run(sources(2000, 0, 0, true), 2000, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::FetchFailed);
        QVERIFY(analytics.events.isEmpty());
        QCOMPARE(m_preferences->lastDayLoggedCalorieGoal(), before);
    }

    void storeEntriesOfYesterdayCount()
    {
        ScopedStore store;
        EventRecorder analytics;
        const auto at = [&](QDate d, QTime t) { return QDateTime(d, t, m_zone); };
        auto food = [&](qint64 calories, const QDateTime &date) {
            Food f = sampleFood(QStringLiteral("Meal"), date);
            f.servingCalories = calories;
            f.quantity = 1;
            FoodActionsCoreData::addFood(store, f);
        };
        // The two entries inside yesterday sum to 1900. Each 5000 entry sits just past one edge of
        // the day, so letting either in would spoil both results below.
        food(1000, at(QDate(2026, 3, 29), QTime(0, 0))); // first moment of yesterday
        food(900, at(QDate(2026, 3, 29), QTime(23, 59, 59))); // last second of yesterday
        food(5000, at(QDate(2026, 3, 30), QTime(0, 0))); // today
        food(5000, at(QDate(2026, 3, 28), QTime(23, 59, 59))); // the day before
        Exercise run = sampleExercise(at(QDate(2026, 3, 29), QTime(7, 0)));
        ExerciseActions::addExercise(store, run);

        HealthStore health; // no workouts, no steps
        const CalorieDaySources fromStore
            = CalorieDaySources::fromStore(store.controller(), health, *m_clock, *m_preferences);
        // 1900 eaten - 349 burned (9.5 MET x 3.5 x 70 kg / 200 x 30 min) = 1551.
        QCOMPARE(run.calories(), 349);
        // 1551 - 1451 = 100, the last difference that hits; a goal of 1450 leaves 101 and misses.
        QCOMPARE(CalorieGoalCheck::run(fromStore, 1451, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::Hit);
        // The hit above moved the mark to now. Without putting it back, the next run would return
        // AlreadyLogged before judging the figures.
        m_preferences->setLastDayLoggedCalorieGoal(QDateTime(QDate(2026, 3, 1), QTime(8, 0), m_zone));
        QCOMPARE(CalorieGoalCheck::run(fromStore, 1450, *m_preferences, *m_clock, analytics),
            CalorieGoalCheck::Outcome::NotWithin);
    }

    void savedFoodIsLoggedOnTheSelectedDay()
    {
        ScopedStore store;
        RecordingFoodQueue queue;
        CameraOpenStatusViewModel camera;
        MainViewModel::Dependencies deps;
        deps.queue = &queue;
        deps.camera = &camera;
        deps.store = &store.controller();
        MainViewModel vm(deps);
        SavedFood saved;
        saved.id = QUuid::createUuid();
        saved.name = QStringLiteral("Granola");
        saved.servingCalories = 210;
        saved.quantity = 1;
        // Offset -1 selects yesterday and 0 today, and the same saved food is logged once under
        // each.
        vm.selectedDay()->setDayOffset(-1);
        vm.savedFoodSelected(saved);
        vm.selectedDay()->setDayOffset(0);
        vm.savedFoodSelected(saved);
        QCOMPARE(vm.pathModel()->count(), 0); // nothing pushed or popped

        // Sorting by date puts yesterday's copy first, which the row indexes below rely on.
        auto rows
            = store.context().fetch<FoodEntity>(FoodEntity::fetchRequest().sortedBy(QStringLiteral("date")));
        QCOMPARE(rows.size(), 2);
        // Food logged on the past day gets 23:59 of that day, while food logged today gets the
        // current time, 09:15.
        QCOMPARE(rows.at(0)->date->toTimeZone(m_zone), QDateTime(QDate(2026, 3, 29), QTime(23, 59), m_zone));
        QCOMPARE(rows.at(1)->date->toTimeZone(m_zone), m_clock->now());
        QVERIFY(*rows.at(0)->id != *saved.id); // a fresh id for each copy
        QVERIFY(!rows.at(0)->isOriginal);
    }
};

// No window is needed here, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(TestCalorieGoalCheck)
#include "tst_caloriegoalcheck.moc"
