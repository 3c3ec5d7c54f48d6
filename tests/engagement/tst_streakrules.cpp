/*
 * Runs the streak functions over lists of log times placed around one fixed day, then takes the
 * view model through a lost and a restarted streak on a scoped store. The table test reduces the
 * times to days once with loggedDays and hands that one list to calculateStreak, isBroken and
 * weekMarks, so a row checks that they agree about the same days. The view model tests are
 * sequences: later steps start from the popup state and count that earlier ones left, so their
 * statements can't be reordered.
 */
#include "engagement/StreakRules.h"
#include "engagement/StreakViewModel.h"

#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/SDRepository.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Wednesday 16 December 2026, noon, Berlin.
const QTimeZone kZone("Europe/Berlin");
// kNow is built from this and kZone, so both must stay defined above it. The expected mark ids
// also depend on this day being a Wednesday.
const QDate kToday(2026, 12, 16);
const QDateTime kNow(kToday, QTime(12, 0), kZone);

// Offsets are whole calendar days, so at(-3) is 10:00 on Sunday 13 December, the first day of the
// current week. An hour past the noon of kNow, such as at(0, 18), is still a log of today.
QDateTime at(int daysFromToday, int hour = 10)
{
    return QDateTime(kToday.addDays(daysFromToday), QTime(hour, 0), kZone);
}
} // namespace

// The streak rules over stored days, and the streak state that follows them.
class TestStreakRules : public QObject
{
    Q_OBJECT

private slots:
    void streak_data()
    {
        QTest::addColumn<QList<QDateTime>>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("withLost");
        QTest::addColumn<bool>("broken");
        // Ids count from 1 at Sunday, so Monday 14 December is 2 and today is 4.
        QTest::addColumn<QList<int>>("markedIds");

        QTest::newRow("no rows") << QList<QDateTime> {} << 0 << 0 << false << QList<int> {};
        QTest::newRow("today, yesterday, the day before")
            << QList<QDateTime> { at(0), at(-1), at(-2) } << 3 << 3 << false << QList<int> { 2, 3, 4 };
        // A day still in progress is no miss: the run may end yesterday and stay unbroken.
        QTest::newRow("not yet logged today")
            << QList<QDateTime> { at(-1), at(-2) } << 2 << 2 << false << QList<int> { 2, 3 };
        QTest::newRow("duplicate rows of one day count once") << QList<QDateTime> { at(0, 9), at(0, 18),
            at(-1), at(-1, 20), at(-2) } << 3 << 3 << false << QList<int> { 2, 3, 4 };
        // Day -2 is missing, so the count stops at 2 and the older days are not added, even with
        // lost runs included. Marks ignore runs: Sunday (-3) is marked, Saturday (-4) belongs to
        // the week before.
        QTest::newRow("a gap ends the run") << QList<QDateTime> { at(0), at(-1), at(-3), at(-4) } << 2 << 2
                                            << false << QList<int> { 1, 3, 4 };
        QTest::newRow("lost: run of four ending two days ago")
            << QList<QDateTime> { at(-2), at(-3), at(-4), at(-5) } << 0 << 4 << true << QList<int> { 1, 2 };
        QTest::newRow("a future row neither counts nor breaks")
            << QList<QDateTime> { at(2), at(0), at(-1) } << 2 << 2 << false << QList<int> { 3, 4 };
        QTest::newRow("a last week's day is not marked")
            << QList<QDateTime> { at(-4), at(-5) } << 0 << 2 << true << QList<int> {};
        // Day keys are calendar dates in local time: 23:30 local is still that day.
        QTest::newRow("late evening stays on its day") << QList<QDateTime> {
            QDateTime(kToday.addDays(-1), QTime(23, 30), kZone), QDateTime(kToday, QTime(0, 30), kZone)
        } << 2 << 2 << false << QList<int> { 3, 4 };
    }

    void streak()
    {
        QFETCH(QList<QDateTime>, rows);
        QFETCH(int, current);
        QFETCH(int, withLost);
        QFETCH(bool, broken);
        QFETCH(QList<int>, markedIds);

        // The zone decides the day. In the last row, 00:30 in Berlin on the 16th is 23:30 UTC on
        // the 15th, so UTC dates would merge its two logs into one day and give 1 instead of 2.
        const QList<QDate> days = StreakRules::loggedDays(rows, kToday, kZone);
        QCOMPARE(StreakRules::calculateStreak(days, kToday, false), current);
        QCOMPARE(StreakRules::calculateStreak(days, kToday, true), withLost);
        QCOMPARE(StreakRules::isBroken(days, kToday), broken);
        QList<int> marked;
        for (const StreakMark &mark : StreakRules::weekMarks(days, kToday))
            if (mark.logged)
                marked.append(mark.id);
        QCOMPARE(marked, markedIds);
    }

    void weekStartsOnSunday()
    {
        const QDate sunday(2026, 12, 13);
        // Saturday directly precedes Sunday in the run but lies in the previous week, so only the
        // first mark may be set.
        const QList<QDate> days { sunday, sunday.addDays(-1) };
        const QList<StreakMark> marks = StreakRules::weekMarks(days, sunday);
        QCOMPARE(marks.size(), 7);
        QCOMPARE(marks.first().name, QStringLiteral("S"));
        QVERIFY(marks.at(0).logged);
        for (int i = 1; i < 7; ++i)
            QVERIFY(!marks.at(i).logged);
    }

    // The view model over a store: the first log of a day opens the award look; a broken
    // streak is announced once per break; closing goes back to the award look.
    void awardAndLost()
    {
        FixedClock clock(kNow, kZone);
        ScopedClock installed(&clock);
        ScopedStore store(true, &clock);
        Preferences preferences;
        SDRepository repository(store.controller());
        // Declared after the clock, store, preferences and repository, so it is destroyed before
        // the objects whose addresses it is given.
        StreakViewModel model;
        model.setClock(&clock);
        model.setStore(&store.controller());
        model.setPreferences(&preferences);
        model.setRepository(&repository);

        for (int day : { -2, -3, -4, -5 })
            repository.recordLoggedDay(at(day));
        // Recording a day can open the popup, as the log of today does further down, so the checks
        // start from a closed one.
        model.setShowPopup(false);
        model.updateStreak();
        QCOMPARE(model.streakCount(), 0);

        model.checkLostStreak();
        QVERIFY(model.showPopup());
        QVERIFY(!model.AwardOrLost());
        // While the loss is shown the count is the lost run, days -5 to -2; dismissing returns it
        // to the current 0.
        QCOMPARE(model.streakCount(), 4);
        model.dismissPopup();
        QVERIFY(!model.showPopup());
        QVERIFY(model.AwardOrLost());
        QCOMPARE(model.streakCount(), 0);
        model.checkLostStreak();
        QVERIFY2(!model.showPopup(), "a break is announced once");

        // The first log of today: a new run of one, celebrated; the next break is news again.
        repository.recordLoggedDay(at(0, 8));
        QVERIFY(model.showPopup());
        QVERIFY(model.AwardOrLost());
        QCOMPARE(model.streakCount(), 1);
        QVERIFY(!preferences.isShowedLost());
        QVERIFY(model.marks().at(3).logged); // Wednesday
        model.dismissPopup();

        // A second log of the day records nothing and opens nothing.
        repository.recordLoggedDay(at(0, 13));
        QVERIFY(!model.showPopup());
        // Four seeded days plus the 08:00 log; the 13:00 log added no row.
        QCOMPARE(store.rows(StreaksDayEnity::entityDescription().name), 5);
    }

    void silentValuesNeverOpenThePopup()
    {
        StreakViewModel model;
        model.receiveStreak(-3);
        QCOMPARE(model.streakCount(), 3);
        QVERIFY(!model.showPopup());
        model.receiveStreak(0);
        QCOMPARE(model.streakCount(), 0);
        QVERIFY(!model.showPopup());
        // The positive value comes last because it opens the popup and nothing here closes it
        // again.
        model.receiveStreak(2);
        QVERIFY(model.showPopup());
    }
};

QTEST_GUILESS_MAIN(TestStreakRules)
#include "tst_streakrules.moc"
