/*
 * Checks the date and number helpers of Formatting against tables of locales and time zones. Where
 * a result depends on the current zone, the test installs a FixedClock first and then calls the
 * helper. Expected moments are built with local(), in the zone of the row, so the results do not
 * depend on the zone of the machine.
 */
#include <QtTest>

#include "platform/Clock.h"
#include "ui/Formatting.h"

namespace {
QDateTime local(const char *zone, QDate day, QTime time)
{
    return QDateTime(day, time, QTimeZone(zone));
}
} // namespace

// The short time of day of a date, and the last second of a date's local day,
// including days on which the clocks change.
class TestFormatting : public QObject
{
    Q_OBJECT
private slots:
    // The installed clocks are local variables of the test functions, so the pointer to one must
    // not stay in place for the next row.
    void cleanup() { Clock::install(nullptr); }

    void timeString_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("expected");
        // 18:30 UTC on a summer day is 20:30 in Berlin and 14:30 in New York.
        QTest::newRow("12-hour clock") << "en_US"
                                       << "Europe/Berlin"
                                       << "8:30 PM";
        QTest::newRow("24-hour clock") << "de_DE"
                                       << "Europe/Berlin"
                                       << "20:30";
        QTest::newRow("clock's zone decides") << "de_DE"
                                              << "America/New_York"
                                              << "14:30";
        // The C locale's short form has seconds; a log row's time has none.
        QTest::newRow("C locale, no seconds") << "C"
                                              << "Europe/Berlin"
                                              << "20:30";
    }
    void timeString()
    {
        QFETCH(QString, locale);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        // Given in UTC, so the expected texts come out only if the date is converted to the zone
        // of the installed clock.
        const QDateTime date(QDate(2026, 7, 1), QTime(18, 30), Qt::UTC);
        FixedClock clock(date, QTimeZone(zone.toLatin1()));
        Clock::install(&clock);
        QString text = Formatting::timeString(date, QLocale(locale));
        // Newer locale data separates the day period with a narrow no-break space.
        text.replace(QChar(0x202F), QLatin1Char(' '));
        QCOMPARE(text, expected);
    }

    void endOfDay_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        // Length of the whole local day, which is 23 or 25 hours when the clocks change during it.
        QTest::addColumn<qint64>("dayLengthSeconds");
        // Berlin is two hours ahead of UTC in May, so 22:30 UTC on this day is 00:30 on the 13th
        // there, and the row given in UTC expects the end of the 13th.
        const QDate day(2026, 5, 12);
        // The first second of a day belongs to that day and not to the one before.
        QTest::newRow("midnight") << "Europe/Berlin" << local("Europe/Berlin", day, QTime(0, 0))
                                  << local("Europe/Berlin", day, QTime(23, 59, 59)) << qint64(24 * 3600);
        // The result is itself a valid input and comes back unchanged.
        QTest::newRow("last second") << "Europe/Berlin" << local("Europe/Berlin", day, QTime(23, 59, 59))
                                     << local("Europe/Berlin", day, QTime(23, 59, 59)) << qint64(24 * 3600);
        // A date given in another zone belongs to its day in the zone asked for.
        QTest::newRow("date from UTC")
            << "Europe/Berlin" << QDateTime(day, QTime(22, 30), Qt::UTC)
            << local("Europe/Berlin", day.addDays(1), QTime(23, 59, 59)) << qint64(24 * 3600);
        // On these days Berlin goes from 02:00 to 03:00 and from 03:00 back to 02:00.
        const QDate springForward(2026, 3, 29), fallBack(2026, 10, 25);
        // Adding 24 hours less a second to the start of this day would give 00:59:59 on the 30th.
        QTest::newRow("clocks go forward")
            << "Europe/Berlin" << local("Europe/Berlin", springForward, QTime(12, 0))
            << local("Europe/Berlin", springForward, QTime(23, 59, 59)) << qint64(23 * 3600);
        // The input lies before the change and the result after it, so their UTC offsets differ:
        // two hours at 01:00, one hour at 23:59:59. Adding 24 hours less a second to the day's
        // start would stop at 22:59:59.
        QTest::newRow("clocks go back")
            << "Europe/Berlin" << local("Europe/Berlin", fallBack, QTime(1, 0))
            << local("Europe/Berlin", fallBack, QTime(23, 59, 59)) << qint64(25 * 3600);
        // The next day has no midnight (clocks jumped from 00:00 to 01:00).
        const QDate beforeGap(2018, 11, 3), gapDay(2018, 11, 4);
        // The 3rd is an ordinary day of 24 hours. What is special is its end: a calculation that
        // steps back one second from 00:00 on the 4th starts from a time that does not exist.
        QTest::newRow("next midnight missing")
            << "America/Sao_Paulo" << local("America/Sao_Paulo", beforeGap, QTime(8, 0))
            << local("America/Sao_Paulo", beforeGap, QTime(23, 59, 59)) << qint64(24 * 3600);
        // This day begins at 01:00, so its last second is 82799 seconds after its start, one less
        // than 23 hours.
        QTest::newRow("own midnight missing")
            << "America/Sao_Paulo" << local("America/Sao_Paulo", gapDay, QTime(8, 0))
            << local("America/Sao_Paulo", gapDay, QTime(23, 59, 59)) << qint64(23 * 3600);
    }
    void endOfDay()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        QFETCH(qint64, dayLengthSeconds);
        const QTimeZone tz(zone.toLatin1());
        const QDateTime end = Formatting::endOfDay(date, tz);
        QCOMPARE(end, expected);
        // Comparing two QDateTime values compares moments, whatever their zones, so the time on
        // the wall is checked separately.
        QCOMPARE(end.toTimeZone(tz).time(), QTime(23, 59, 59));
        // startOfDay() gives the first moment the day really has, which is 01:00 in the row whose
        // own midnight is missing.
        const QDateTime start = end.toTimeZone(tz).date().startOfDay(tz);
        // The end is the last second inside the day, not the start of the next: 86399 for a day of
        // 86400 seconds.
        QCOMPARE(start.secsTo(end), dayLengthSeconds - 1);

        // Without a zone the clock's zone is used.
        FixedClock clock(date, tz);
        Clock::install(&clock);
        QCOMPARE(Formatting::endOfDay(date), expected);
    }

    void numericDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("US English") << "en_US" << QDate(1990, 4, 15) << "4/15/1990";
        QTest::newRow("German") << "de_DE" << QDate(1990, 4, 15) << "15.04.1990";
        QTest::newRow("British English") << "en_GB" << QDate(2001, 12, 3) << "03/12/2001";
        // The year keeps its four digits; shortened to "32" it could also be read as 2032.
        QTest::newRow("a year before 1950") << "en_US" << QDate(1932, 1, 2) << "1/2/1932";
    }
    void numericDate()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(Formatting::numericDate(date, QLocale(locale)), expected);
    }

    void parseWholeNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected"); // -1: no number
        QTest::newRow("plain") << "en_US"
                               << "12345" << qint64(12345);
        QTest::newRow("grouped") << "en_US"
                                 << "12,345" << qint64(12345);
        // The separator need not stand before a group of three digits: without it the text reads
        // 12345.
        QTest::newRow("grouping out of place") << "en_US"
                                               << "1,2345" << qint64(12345);
        // Here the dot groups digits, whereas in the en_US row "1.5" it makes the text no number.
        QTest::newRow("German grouping") << "de_DE"
                                         << "12.345" << qint64(12345);
        QTest::newRow("blanks around") << "en_US"
                                       << " 180 " << qint64(180);
        QTest::newRow("zero") << "en_US"
                              << "0" << qint64(0);
        QTest::newRow("empty") << "en_US"
                               << "" << qint64(-1);
        // Without the separator no digit is left, so the result is no number rather than zero.
        QTest::newRow("only a separator") << "en_US"
                                          << "," << qint64(-1);
        QTest::newRow("a letter") << "en_US"
                                  << "18a0" << qint64(-1);
        // A minus sign is refused, not dropped: the result is neither -5 nor 5.
        QTest::newRow("a minus sign") << "en_US"
                                      << "-5" << qint64(-1);
        QTest::newRow("a decimal point") << "en_US"
                                         << "1.5" << qint64(-1);
        // Twenty digits, while the largest qint64, 9223372036854775807, has nineteen. Too large a
        // number gives no value, not a wrapped or capped one.
        QTest::newRow("beyond 64 bits") << "en_US"
                                        << "99999999999999999999" << qint64(-1);
    }
    void parseWholeNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const std::optional<qint64> value = Formatting::parseWholeNumber(text, QLocale(locale));
        QCOMPARE(value.value_or(-1), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
