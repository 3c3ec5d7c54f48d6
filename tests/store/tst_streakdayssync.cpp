#include "DrainEvents.h"
#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include "store/StreakDaysSync.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QTimeZone kStreakDaysSyncZone("Europe/Berlin");
const QDate kToday(2026, 3, 29); // clocks go forward at 02:00
const QDateTime kStreakDaysSyncNow(kToday, QTime(18, 0), kStreakDaysSyncZone);

QDateTime local(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), kStreakDaysSyncZone);
}

// The rule the streak days follow, one date at a time: the newest entry of each local day
// up to today, newest day first.
QList<QDateTime> expectedDays(QList<QDateTime> dates)
{
    std::sort(dates.begin(), dates.end(), std::greater<>());
    QList<QDateTime> days;
    QDate last;
    for (const QDateTime &date : dates) {
        const QDate day = date.toTimeZone(kStreakDaysSyncZone).date();
        if (day > kToday || day == last)
            continue;
        days.append(date.toUTC());
        last = day;
    }
    return days;
}

// Foods across the change to summer time, around midnights, after today and on days far
// apart.
QList<QDateTime> fixtureDates()
{
    return { local(kToday, 17), local(kToday, 3), local(kToday, 0, 0), local(kToday.addDays(1), 0, 30),
        local(kToday.addDays(3), 9), local(kToday.addDays(-1), 23, 59), local(kToday.addDays(-1), 0, 0),
        local(kToday.addDays(-2), 12), local(kToday.addDays(-2), 12), local(kToday.addDays(-30), 23, 30),
        local(kToday.addDays(-30), 0, 10), local(kToday.addDays(-400), 8), local(QDate(2025, 10, 26), 2, 30),
        local(QDate(2025, 10, 26), 23, 0) };
}

// Foods at the given dates (and one without a date) in a store emptied first: file stores
// of one test run share their file.
void addFoods(ScopedStore &store, const QList<QDateTime> &dates)
{
    store.controller().deleteAll();
    for (const QDateTime &date : dates) {
        auto food = store.context().insertNew<FoodEntity>();
        food->id = QUuid::createUuid();
        food->date = date;
        food->name = QStringLiteral("Soup");
    }
    auto undated = store.context().insertNew<FoodEntity>();
    undated->name = QStringLiteral("No date");
    store.context().save();
}

QList<QDateTime> storedDays(ScopedStore &store)
{
    QList<QDateTime> days;
    for (const auto &row : store.context().fetch<StreaksDayEnity>(
             StreaksDayEnity::fetchRequest().sortedBy(QStringLiteral("date"), false)))
        days.append(*row->date);
    return days;
}
} // namespace

// The streak rebuild reads the food dates alone and places them in local days by their
// bounds; the days it writes must be those of the plain one-date-at-a-time rule, whether
// the dates are read on a worker thread or in place.
class TestStreakDaysSync : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;

private slots:
    void init() { m_clock = std::make_unique<FixedClock>(kStreakDaysSyncNow, kStreakDaysSyncZone); }
    void cleanup() { m_clock.reset(); }

    void datesGiveTheDaysOfTheRule()
    {
        QList<QDateTime> dates = fixtureDates();
        std::sort(dates.begin(), dates.end(), std::greater<>());
        QList<qint64> ms;
        for (const QDateTime &date : dates)
            ms.append(date.toMSecsSinceEpoch());
        QCOMPARE(StreakDaysSync::streakDates(ms, kToday, kStreakDaysSyncZone), expectedDays(fixtureDates()));
    }

    void foodDatesReadsDatedFoodsNewestFirst()
    {
        ScopedStore store(true, m_clock.get());
        addFoods(store, fixtureDates());
        // A date kept as numeric text still counts; text that is no number does not.
        QVERIFY(store.exec(
            QStringLiteral("INSERT INTO FoodEntity (name, date) VALUES ('a', '1000'), ('b', 'soon')")));
        QList<qint64> expected;
        for (const QDateTime &date : fixtureDates())
            expected.append(date.toMSecsSinceEpoch());
        expected.append(1000);
        std::sort(expected.begin(), expected.end(), std::greater<>());
        QCOMPARE(StreakDaysSync::foodDates(store.context().connectionHandle()), expected);
    }

    void rebuildWritesTheRuleDays_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<qint64>("backgroundFromBytes");
        QTest::newRow("in memory, in place") << true << qint64(0);
        QTest::newRow("file, in place") << false << (qint64(1) << 40);
        QTest::newRow("file, worker thread") << false << qint64(0);
    }

    void rebuildWritesTheRuleDays()
    {
        QFETCH(bool, inMemory);
        QFETCH(qint64, backgroundFromBytes);
        ScopedStore store(inMemory, m_clock.get());
        addFoods(store, fixtureDates());
        std::optional<int> synced;
        StreakDaysSync::syncStreakDays(
            store.controller().work(), store.context(), *m_clock, [&](int days) { synced = days; },
            backgroundFromBytes);
        QVERIFY(!synced);
        QTRY_VERIFY(synced.has_value());
        const QList<QDateTime> expected = expectedDays(fixtureDates());
        QCOMPARE(*synced, int(expected.size()));
        QCOMPARE(storedDays(store), expected);
    }

    // A food logged while the rebuild runs records its day at once; whichever writes first,
    // the day gets one row.
    void dayRecordedMeanwhileIsNotWrittenTwice_data()
    {
        QTest::addColumn<qint64>("backgroundFromBytes");
        QTest::newRow("in place") << (qint64(1) << 40);
        QTest::newRow("worker thread") << qint64(0);
    }

    void dayRecordedMeanwhileIsNotWrittenTwice()
    {
        QFETCH(qint64, backgroundFromBytes);
        ScopedStore store(false, m_clock.get());
        addFoods(store, fixtureDates());
        SDRepository repository(store);
        QSignalSpy recorded(&repository, &SDRepository::loggedDayRecorded);
        std::optional<int> synced;
        StreakDaysSync::syncStreakDays(
            store.controller().work(), store.context(), *m_clock, [&](int days) { synced = days; },
            backgroundFromBytes);
        repository.recordLoggedDay(local(kToday, 18));
        QTRY_VERIFY(synced.has_value());
        const QList<QDateTime> expected = expectedDays(fixtureDates());
        QCOMPARE(*synced + int(recorded.size()), int(expected.size()));
        QCOMPARE(storedDays(store).size(), expected.size());
    }

    // Rows the worker wrote are announced like the store's own saves.
    void workerRowsAreAnnounced()
    {
        ScopedStore store(false, m_clock.get());
        addFoods(store, fixtureDates());
        QSignalSpy saved(&store.controller(), &PersistenceController::storeChanged);
        QSignalSpy changed(&store.controller(), &PersistenceController::changed);
        std::optional<int> synced;
        StreakDaysSync::syncStreakDays(
            store.controller().work(), store.context(), *m_clock, [&](int days) { synced = days; }, 0);
        QTRY_VERIFY(synced.has_value());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toStringList(), QStringList { "StreaksDayEnity" });
        const auto change = changed.first().first().value<StoreChanges>().of(EntityKind::streakDay);
        QVERIFY(change);
        QCOMPARE(change->ids.size(), *synced);
        QVERIFY(change->days.contains(kToday));
    }
};

QTEST_GUILESS_MAIN(TestStreakDaysSync)
#include "tst_streakdayssync.moc"
