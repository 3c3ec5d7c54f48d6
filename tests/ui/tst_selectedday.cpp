/*
 * Pins how a day offset (0 for today, negative for the past) becomes a moment, a title and a day
 * number. Tests that depend on the present install a FixedClock with its own time zone before they
 * call the model, so results do not hang on the machine's clock or zone. The date-change tests
 * need no clock, because they hand both dates to the model. Apart from today, an offset stands for
 * 23:59 local time on its day, or for the next moment that exists when that one does not.
 */
#include "platform/Clock.h"
#include "ui/SelectedDayModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

// The selected day: time stamps of entries on another day, titles, and change signals.
class TestSelectedDay : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row. The installed clocks are locals of the test
    // functions, so the global pointer to them must be cleared before the next one starts.
    void cleanup() { Clock::install(nullptr); }

    void dateForDayOffset_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("expectedDate");
        QTest::addColumn<QTime>("expectedTime");
        QTest::addColumn<int>("expectedUtcOffset");

        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("today is now, seconds kept")
            << "Europe/Berlin" << QDateTime(QDate(2026, 6, 10), QTime(14, 3, 27), berlin) << 0
            << QDate(2026, 6, 10) << QTime(14, 3, 27) << 7200;
        // At 00:30 in Berlin it is still 9 June in UTC. Counting back from the UTC date would give
        // 8 June, so the day has to be counted in the local zone.
        QTest::newRow("yesterday at 00:30")
            << "Europe/Berlin" << QDateTime(QDate(2026, 6, 10), QTime(0, 30), berlin) << -1
            << QDate(2026, 6, 9) << QTime(23, 59) << 7200;
        // Summer time starts on 29 March 2026 in Berlin: three days back lies in winter time.
        QTest::newRow("back across the spring change")
            << "Europe/Berlin" << QDateTime(QDate(2026, 3, 30), QTime(0, 15), berlin) << -3
            << QDate(2026, 3, 27) << QTime(23, 59) << 3600;
        // Summer time ends on 25 October 2026.
        QTest::newRow("back across the autumn change")
            << "Europe/Berlin" << QDateTime(QDate(2026, 10, 26), QTime(8, 0), berlin) << -3
            << QDate(2026, 10, 23) << QTime(23, 59) << 7200;
        // The offset belongs to the resulting moment, not to the start of its day: 29 March begins
        // at UTC+1, but by 23:59 the change has happened and UTC+2 holds.
        QTest::newRow("the change day itself")
            << "Europe/Berlin" << QDateTime(QDate(2026, 3, 30), QTime(9, 0), berlin) << -1
            << QDate(2026, 3, 29) << QTime(23, 59) << 7200;
        const QTimeZone newYork("America/New_York");
        // 23:00 on 7 March in New York is already 8 March in UTC. New York changes to summer time
        // on 8 March, so 23:59 that day is at UTC-4, not the UTC-5 of the day before.
        QTest::newRow("tomorrow across a change, west of UTC")
            << "America/New_York" << QDateTime(QDate(2026, 3, 7), QTime(23, 0), newYork) << 1
            << QDate(2026, 3, 8) << QTime(23, 59) << -4 * 3600;
        // Samoa skipped 30 December 2011 entirely: the next existing moment is midnight.
        const QTimeZone apia("Pacific/Apia");
        // One day back from 31 December is the missing 30th, so the result lands on the start of
        // the 31st, the day it was counted from.
        QTest::newRow("a day that does not exist")
            << "Pacific/Apia" << QDateTime(QDate(2011, 12, 31), QTime(12, 0), apia) << -1
            << QDate(2011, 12, 31) << QTime(0, 0) << 14 * 3600;
    }

    void dateForDayOffset()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(int, offset);
        QFETCH(QDate, expectedDate);
        QFETCH(QTime, expectedTime);
        QFETCH(int, expectedUtcOffset);
        const QTimeZone tz(zone.toUtf8());
        // An unknown zone id gives an invalid zone. This stops the row there instead of letting it
        // fail on misleading dates.
        QVERIFY(tz.isValid());
        FixedClock clock(now, tz);
        Clock::install(&clock);

        const QDateTime result = SelectedDayModel::dateForDayOffset(offset);
        // The result is converted before comparing, so the test does not depend on which zone the
        // returned QDateTime carries.
        const QDateTime local = result.toTimeZone(tz);
        QCOMPARE(local.date(), expectedDate);
        QCOMPARE(local.time(), expectedTime);
        QCOMPARE(tz.offsetFromUtc(result), expectedUtcOffset);
    }

    void repeatedHourTakesTheFirst()
    {
        // 02:30 happens twice on 25 October 2026 in Berlin; the earlier one is in summer time.
        const QTimeZone berlin("Europe/Berlin");
        // Summer time is UTC+2, so the first 02:30 is 00:30 UTC; the second would be 01:30 UTC.
        const QDateTime first = firstLocalMoment(QDate(2026, 10, 25), QTime(2, 30), berlin);
        QCOMPARE(first.toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
        // 02:30 does not happen on 29 March 2026: the clock jumps from 02:00 to 03:00.
        const QDateTime gap = firstLocalMoment(QDate(2026, 3, 29), QTime(2, 30), berlin);
        // A time inside the gap moves to the end of the gap, 03:00. It is not shifted by the lost
        // hour to 03:30.
        QCOMPARE(gap.toTimeZone(berlin).time(), QTime(3, 0));
    }

    void titles_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("title");
        // 2026-06-15 is a Monday.
        QTest::newRow("yesterday") << -1 << "yesterday";
        QTest::newRow("today") << 0 << "today";
        QTest::newRow("two days ago") << -2 << "Saturday";
        // Only today and yesterday have words of their own here; tomorrow is already named by its
        // weekday.
        QTest::newRow("tomorrow") << 1 << "Tuesday";
    }

    void titles()
    {
        QFETCH(int, offset);
        QFETCH(QString, title);
        // Weekday names come from the default locale, so it is fixed for the English titles
        // expected here. The setting is process-wide and stays in force for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Ten past midnight in Berlin is still Sunday 14 June in UTC, so weekdays taken from the
        // UTC date would be one day off.
        FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(0, 10), QTimeZone("Europe/Berlin")),
            QTimeZone("Europe/Berlin"));
        Clock::install(&clock);
        QCOMPARE(SelectedDayModel::titleForDayOffset(offset), title);
    }

    void freshModelAndChanges()
    {
        FixedClock clock(QDateTime(QDate(2026, 6, 30), QTime(23, 30), QTimeZone("Europe/Berlin")),
            QTimeZone("Europe/Berlin"));
        // Installed before the model is built, so that the day number of a fresh model, 30, can
        // come from this clock.
        Clock::install(&clock);
        SelectedDayModel model;
        QCOMPARE(model.day().value, 0);
        QCOMPARE(model.dayNumber(), 30);
        QSignalSpy day(&model, &SelectedDayModel::dayChanged);
        model.setDay({ -2 });
        model.setDay({ -2 }); // the same value is announced again
        QCOMPARE(day.count(), 2);
        QCOMPARE(model.selectedDate().toTimeZone(clock.timeZone()).date(), QDate(2026, 6, 28));
    }

    // The date moves on (or back) while the model lives: today stays today with the new
    // day's number; a picked day stays that calendar day, its offset moved by the days.
    void followsTheDate_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("expectedOffset");
        QTest::addColumn<bool>("numberFollows");
        QTest::newRow("today, one day on") << 0 << 1 << 0 << true;
        QTest::newRow("today, three days on") << 0 << 3 << 0 << true;
        // A picked day keeps its date, so its new offset is the old one minus the days passed: -1
        // - 1 = -2. The number stays 30, for 30 March.
        QTest::newRow("yesterday, one day on") << -1 << 1 << -2 << false;
        QTest::newRow("a week ago, two days on") << -7 << 2 << -9 << false;
        // -1 - (-1) = 0: the picked 30 March has become today.
        QTest::newRow("yesterday, the clock set back a day") << -1 << -1 << 0 << false;
        QTest::newRow("today, the clock set back a day") << 0 << -1 << 0 << true;
    }
    void followsTheDate()
    {
        QFETCH(int, offset);
        QFETCH(int, days);
        QFETCH(int, expectedOffset);
        QFETCH(bool, numberFollows);
        // The last day of a month, so one day on gives day number 1. Adding the days to the old
        // number would give 32.
        const QDate from(2026, 3, 31);
        const QDate to = from.addDays(days);
        SelectedDayModel model;
        model.setDayOffset(offset);
        model.setDayNumber(from.addDays(offset).day());
        // The spies start after the setters, so they count only what followDate announces.
        QSignalSpy today(&model, &SelectedDayModel::todayChanged);
        QSignalSpy day(&model, &SelectedDayModel::dayChanged);
        model.followDate(from, to);
        QCOMPARE(model.dayOffset(), expectedOffset);
        QCOMPARE(model.dayNumber(), numberFollows ? to.day() : from.addDays(offset).day());
        QCOMPARE(today.size(), 1);
        // Both signals fire once in each row, even where the offset stays 0.
        QCOMPARE(day.size(), 1);
        // The same date again is no turn.
        model.followDate(to, to);
        QCOMPARE(today.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSelectedDay)
#include "tst_selectedday.moc"
