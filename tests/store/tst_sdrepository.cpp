/*
 * The tests feed dates to SDRepository and check the streak rows in the store, the
 * loggedDayRecorded signal and the completion callback. Which day a date falls on depends on the
 * zone of the clock given to the store, so most dates sit close to midnight or are written in
 * another zone. The repository works on the ScopedStore, which in turn takes a pointer to the
 * clock; each test therefore declares them in the order clock, store, repository. The last test
 * goes the other way and derives the days from food rows already saved.
 */
#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/SDRepository.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QTimeZone kZone("Europe/Berlin");
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0), kZone);
} // namespace

// The streak repository's logged days: one row per calendar day, however many foods.
class TestSDRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;

    // Oldest first, so that first() is the earliest logged day.
    static QList<StreaksDayEnityPtr> rows(ScopedStore &store)
    {
        return store.context().fetch<StreaksDayEnity>(
            StreaksDayEnity::fetchRequest().sortedBy(QStringLiteral("date"), true));
    }

private slots:
    // Runs before every data row, giving each a new clock. The stores hold its raw pointer, but
    // they are locals of the test and are gone before cleanup() frees it.
    void init() { m_clock = std::make_unique<FixedClock>(kNow, kZone); }
    void cleanup() { m_clock.reset(); }

    void oneRowPerCalendarDay_data()
    {
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::addColumn<int>("days");
        QTest::newRow("one food") << QList<QDateTime> { kNow } << 1;
        QTest::newRow("two foods, same day")
            << QList<QDateTime> { kNow, QDateTime(QDate(2026, 3, 15), QTime(23, 59), kZone) } << 1;
        // One hour apart, but on the 14th and the 15th in Berlin.
        QTest::newRow("either side of midnight")
            << QList<QDateTime> { QDateTime(QDate(2026, 3, 14), QTime(23, 30), kZone),
                   QDateTime(QDate(2026, 3, 15), QTime(0, 30), kZone) }
            << 2;
        // 23:30 UTC on the 14th is already the 15th here.
        QTest::newRow("the local day counts")
            << QList<QDateTime> { QDateTime(QDate(2026, 3, 14), QTime(23, 30), QTimeZone::utc()), kNow } << 1;
        QTest::newRow("same food twice") << QList<QDateTime> { kNow, kNow } << 1;
    }

    void oneRowPerCalendarDay()
    {
        QFETCH(QList<QDateTime>, dates);
        QFETCH(int, days);
        ScopedStore store(true, m_clock.get());
        SDRepository repository(store);
        QSignalSpy recorded(&repository, &SDRepository::loggedDayRecorded);
        int done = 0;
        // The callback runs for every call, including one whose day has a row already; the signal
        // is sent only when a day is new. Two foods on one day give done 2 and recorded 1.
        for (const QDateTime &date : dates)
            repository.recordLoggedDay(date, [&] { ++done; });
        QCOMPARE(done, dates.size());
        QCOMPARE(recorded.size(), days);
        const QList<StreaksDayEnityPtr> stored = rows(store);
        QCOMPARE(stored.size(), days);
        // The row keeps the exact time of the first food of its day. With two days this also
        // relies on the data listing the earlier one first, as rows() sorts by date.
        QCOMPARE(stored.first()->date, std::optional(dates.first()));
        QVERIFY(stored.first()->hasLoggedToday);
        QVERIFY(stored.first()->id.has_value());
        // Converted to Berlin before taking the date: 23:30 UTC on the 14th would otherwise ask
        // for the wrong day.
        QVERIFY(repository.isLoggedDay(dates.last().toTimeZone(kZone).date()));
        QVERIFY(!repository.isLoggedDay(QDate(2026, 3, 1)));
    }

    void sharedRepositoryIsTheInstalledOne()
    {
        ScopedStore store(true, m_clock.get());
        SDRepository repository(store);
        {
            // The shared instance lasts only as long as this block; the repository is declared
            // outside it and outlives the registration.
            ScopedShared<SDRepository> installed(&repository);
            QCOMPARE(&SDRepository::shared(), &repository);
            SDRepository::shared().recordLoggedDay(kNow);
        }
        QVERIFY(!Shared<SDRepository>::isSet());
        QCOMPARE(rows(store).size(), 1);
    }

    // The day of a date is the one in the store clock's zone, whatever zone the process
    // has.
    void daysFollowTheStoreClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        // 23:30 UTC on the 14th.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QDate(2026, 3, 15);
        // Four hours behind UTC on this date, so it is 19:30 on the 14th.
        QTest::newRow("New York") << QByteArray("America/New_York") << QDate(2026, 3, 14);
        QTest::newRow("UTC") << QByteArray("UTC") << QDate(2026, 3, 14);
    }
    void daysFollowTheStoreClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        // The instant is the same for each row and only the zone differs, so the zone alone
        // decides the day.
        const FixedClock clock(kNow, QTimeZone(zone));
        ScopedStore store(true, &clock);
        SDRepository repository(store);
        QSignalSpy recorded(&repository, &SDRepository::loggedDayRecorded);
        repository.recordLoggedDay(QDateTime(QDate(2026, 3, 14), QTime(23, 30), QTimeZone::utc()));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().first().toDate(), day);
        QVERIFY(repository.isLoggedDay(day));
        QVERIFY(!repository.isLoggedDay(day.addDays(1)));
    }

    void syncRebuildsDaysFromFoods()
    {
        ScopedStore store(true, m_clock.get());
        // 10:00 and 09:00 on the 15th and 10:00 on the 13th: three foods on two days.
        for (const QDateTime &date : { kNow, kNow.addSecs(-3600), kNow.addDays(-2) }) {
            auto food = store.context().insertNew<FoodEntity>();
            food->id = QUuid::createUuid();
            food->date = date;
            food->name = QStringLiteral("Soup");
        }
        store.context().save();
        SDRepository repository(store);
        // Empty until the callback runs, which tells "not finished" from a result of zero days.
        std::optional<int> synced;
        repository.syncStreakDays(store.context(), [&](int days) { synced = days; });
        // Keeps the event loop running until the count arrives, so the callback may come after the
        // call has returned.
        QTRY_COMPARE(synced, std::optional(2));
        QCOMPARE(rows(store).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSDRepository)
#include "tst_sdrepository.moc"
