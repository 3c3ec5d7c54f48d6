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
    }
    void timeString()
    {
        QFETCH(QString, locale);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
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
        QTest::addColumn<qint64>("dayLengthSeconds");
        const QDate day(2026, 5, 12);
        QTest::newRow("midnight") << "Europe/Berlin" << local("Europe/Berlin", day, QTime(0, 0))
                                  << local("Europe/Berlin", day, QTime(23, 59, 59)) << qint64(24 * 3600);
        QTest::newRow("last second") << "Europe/Berlin" << local("Europe/Berlin", day, QTime(23, 59, 59))
                                     << local("Europe/Berlin", day, QTime(23, 59, 59)) << qint64(24 * 3600);
        // A date given in another zone belongs to its day in the zone asked for.
        QTest::newRow("date from UTC")
            << "Europe/Berlin" << QDateTime(day, QTime(22, 30), Qt::UTC)
            << local("Europe/Berlin", day.addDays(1), QTime(23, 59, 59)) << qint64(24 * 3600);
        const QDate springForward(2026, 3, 29), fallBack(2026, 10, 25);
        QTest::newRow("clocks go forward")
            << "Europe/Berlin" << local("Europe/Berlin", springForward, QTime(12, 0))
            << local("Europe/Berlin", springForward, QTime(23, 59, 59)) << qint64(23 * 3600);
        QTest::newRow("clocks go back")
            << "Europe/Berlin" << local("Europe/Berlin", fallBack, QTime(1, 0))
            << local("Europe/Berlin", fallBack, QTime(23, 59, 59)) << qint64(25 * 3600);
        // The next day has no midnight (clocks jumped from 00:00 to 01:00).
        const QDate beforeGap(2018, 11, 3), gapDay(2018, 11, 4);
        QTest::newRow("next midnight missing")
            << "America/Sao_Paulo" << local("America/Sao_Paulo", beforeGap, QTime(8, 0))
            << local("America/Sao_Paulo", beforeGap, QTime(23, 59, 59)) << qint64(24 * 3600);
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
        QCOMPARE(end.toTimeZone(tz).time(), QTime(23, 59, 59));
        const QDateTime start = end.toTimeZone(tz).date().startOfDay(tz);
        QCOMPARE(start.secsTo(end), dayLengthSeconds - 1);

        // Without a zone the clock's zone is used.
        FixedClock clock(date, tz);
        Clock::install(&clock);
        QCOMPARE(Formatting::endOfDay(date), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
