/*
 * Runs RepositoryDaySource over a real HKHealthDataRepository and an in-memory HealthStore, with a
 * fixed clock so that day arithmetic does not depend on when the tests run. Each test fills a
 * store of its own, then builds the repository on it and the source on the repository, so the
 * locals are destroyed in the reverse order of their use. Answers arrive through callbacks once
 * events are processed, so the tests drain events until the callback has run before comparing
 * values.
 */
#include "DrainEvents.h"

#include "activity/HealthDataRepository.h"
#include "home/DayHealthSource.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"

#include <QTest>

namespace {
const QTimeZone kDayHealthSourceZone("Europe/Berlin");
const QDateTime kDayHealthSourceNow(QDate(2026, 12, 14), QTime(15, 0), kDayHealthSourceZone);

// Turns a callback request into a return value: starts the call, then processes events until the
// callback has filled the optional. T must be default constructible, because that is what a wait
// without an answer returns.
template<class T, class Call> T answer(Call call)
{
    std::optional<T> result;
    call([&](T value) { result = std::move(value); });
    // QVERIFY cannot be used here, since on failure it returns without a value. An unanswered call
    // yields an empty container instead, which the callers' size checks reject.
    if (!drainUntil([&] { return result.has_value(); }))
        return T();
    return *result;
}
} // namespace

// The daily log's health data through the health repository over the local store, on
// the clock it is given: the steps permission, the five-week step window by day index,
// and a day's workouts as external exercises.
class TestDayHealthSource : public QObject
{
    Q_OBJECT

    FixedClock m_clock { kDayHealthSourceNow, kDayHealthSourceZone };

private slots:

    void permission_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("stepsDaysAgo"); // -1: none
        QTest::addColumn<StepsPermission>("expected");
        const int undetermined = int(HealthStore::AuthorizationStatus::notDetermined);
        const int authorized = int(HealthStore::AuthorizationStatus::sharingAuthorized);
        // Steps exist today in this row, so it shows that the missing authorization decides the
        // answer before any data does.
        QTest::newRow("never asked") << undetermined << 0 << StepsPermission::notRequested;
        QTest::newRow("asked, no steps") << authorized << -1 << StepsPermission::noData;
        QTest::newRow("asked, steps 13 days ago") << authorized << 13 << StepsPermission::granted;
        // With today being 14 December, 13 days ago is 1 December and still counts, while 30
        // November does not.
        QTest::newRow("asked, steps only 14 days ago") << authorized << 14 << StepsPermission::noData;
    }

    void permission()
    {
        QFETCH(int, status);
        QFETCH(int, stepsDaysAgo);
        QFETCH(StepsPermission, expected);
        HealthStore store(QStringLiteral(":memory:"));
        store.setAuthorizationStatus(HealthStore::AuthorizationStatus(status));
        if (stepsDaysAgo >= 0) {
            const QDateTime at = QDateTime(
                kDayHealthSourceNow.date().addDays(-stepsDaysAgo), QTime(9, 0), kDayHealthSourceZone);
            store.recordSteps(at, at.addSecs(600), 1);
        }
        HKHealthDataRepository repository(&store, &m_clock);
        RepositoryDaySource source(repository);
        StepsPermission answered = StepsPermission::noData;
        // A separate flag is needed because noData, the initial value of answered, is also a
        // result that some rows expect.
        bool called = false;
        source.permissionStatus([&](StepsPermission p) {
            answered = p;
            called = true;
        });
        QVERIFY2(!called, "the answer comes later, not inside the call");
        QVERIFY(drainUntil([&] { return called; }));
        QCOMPARE(answered, expected);
    }

    // Index 34 is today, 33 yesterday, 0 thirty-four days ago; a sample counts on the day
    // it starts, midnight belonging to the new day.
    void fiveWeekWindow()
    {
        HealthStore store(QStringLiteral(":memory:"));
        store.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        const QDate today = kDayHealthSourceNow.date();
        store.recordSteps(QDateTime(today, QTime(8, 0), kDayHealthSourceZone),
            QDateTime(today, QTime(9, 0), kDayHealthSourceZone), 1000);
        // Starts exactly at midnight, so it adds to today's 1000 and makes 1007.
        store.recordSteps(QDateTime(today, QTime(0, 0), kDayHealthSourceZone),
            QDateTime(today, QTime(0, 5), kDayHealthSourceZone), 7);
        // Crosses midnight, yet all 300 steps go to yesterday because the sample is not split
        // between days.
        store.recordSteps(QDateTime(today.addDays(-1), QTime(23, 59, 59), kDayHealthSourceZone),
            QDateTime(today, QTime(0, 10), kDayHealthSourceZone), 300);
        store.recordSteps(QDateTime(today.addDays(-34), QTime(12, 0), kDayHealthSourceZone),
            QDateTime(today.addDays(-34), QTime(13, 0), kDayHealthSourceZone), 42);
        // One day before the window: 34 - 35 would be index -1, so these 5 steps must not appear.
        store.recordSteps(QDateTime(today.addDays(-35), QTime(12, 0), kDayHealthSourceZone),
            QDateTime(today.addDays(-35), QTime(13, 0), kDayHealthSourceZone), 5);
        HKHealthDataRepository repository(&store, &m_clock);
        RepositoryDaySource source(repository);
        const auto counts = answer<QHash<int, qint64>>(
            [&](auto done) { source.stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)>(done)); });
        QCOMPARE(counts.size(), 35);
        QCOMPARE(counts.value(34), 1007);
        QCOMPARE(counts.value(33), 300);
        QCOMPARE(counts.value(0), 42);
        // value() also gives 0 for an absent key, so it is the size of 35 above that shows days
        // without samples have entries too.
        QCOMPARE(counts.value(10), 0);
    }

    void workoutsOfTheDay()
    {
        HealthStore store(QStringLiteral(":memory:"));
        store.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        HealthWorkout swim;
        swim.id = QUuid::createUuid();
        swim.activityType = QStringLiteral("swimming");
        swim.start = QDateTime(kDayHealthSourceNow.date(), QTime(7, 0), kDayHealthSourceZone);
        swim.end = swim.start.addSecs(119);
        swim.totalEnergyBurned = 88.9;
        // The copy gets its own id and a different length, so the checks below can tell the two
        // workouts apart.
        HealthWorkout yesterday = swim;
        yesterday.id = QUuid::createUuid();
        yesterday.start = swim.start.addDays(-1);
        yesterday.end = yesterday.start.addSecs(3600);
        QVERIFY(store.recordWorkout(swim));
        QVERIFY(store.recordWorkout(yesterday));
        HKHealthDataRepository repository(&store, &m_clock);
        RepositoryDaySource source(repository);
        const auto list = answer<QList<Exercise>>([&](auto done) {
            // The time passed is 15:00 while the swim began at 07:00: the argument picks the
            // calendar day, not a moment.
            source.exercises(kDayHealthSourceNow, std::function<void(QList<Exercise>)>(done));
        });
        QCOMPARE(list.size(), 1);
        const Exercise &e = list.first();
        QCOMPARE(e.id, swim.id);
        QCOMPARE(e.name, std::optional<QString>(QStringLiteral("Swimming")));
        QCOMPARE(e.source, Exercise::DataSource::external);
        QCOMPARE(e.duration, 1); // 119 seconds are one whole minute
        // The fraction is dropped, not rounded: 88.9 becomes 88.
        QCOMPARE(e.externalCalories, std::optional<qint64>(88));
        QCOMPARE(e.calories(), 88);
        QCOMPARE(e.type, ExerciseType::custom);
    }
};

// Needs no GUI, but still creates the QCoreApplication that event processing relies on.
QTEST_GUILESS_MAIN(TestDayHealthSource)
#include "tst_dayhealthsource.moc"
