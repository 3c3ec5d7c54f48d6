#include "ManualScheduler.h"
#include "platform/Clock.h"
#include "platform/DayTurnWatch.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A clock whose zone can change under it, as the machine's does when the user moves.
class MovingClock : public FixedClock
{
public:
    using FixedClock::FixedClock;
    QTimeZone timeZone() const override { return m_zone; }
    QDateTime now() const override { return FixedClock::now().toTimeZone(m_zone); }
    void setZone(const QTimeZone &zone) { m_zone = zone; }

private:
    QTimeZone m_zone { QTimeZone::utc() };
};

using Turns = QList<QPair<QDate, QDate>>;
} // namespace

// The watch tells each change of the clock's local date once, when it happens or soon
// after: at midnight (and the next), on waking from a sleep that held its timer back, when
// the zone or the clock moves the date either way; never while the date stays.
class TestDayTurnWatch : public QObject
{
    Q_OBJECT

private slots:
    void tellsEachTurnOfTheDate_data()
    {
        QTest::addColumn<QTime>("start"); // on 12 May 2026, UTC
        QTest::addColumn<QString>("what");
        QTest::addColumn<Turns>("turns");
        const QDate day(2026, 5, 12);
        QTest::newRow("midnight") << QTime(23, 59, 30) << "advance 31s" << Turns { { day, day.addDays(1) } };
        QTest::newRow("a second midnight")
            << QTime(23, 59, 30) << "advance 31s, advance 24h"
            << Turns { { day, day.addDays(1) }, { day.addDays(1), day.addDays(2) } };
        QTest::newRow("a day without midnight") << QTime(0, 0, 1) << "advance 23h" << Turns {};
        QTest::newRow("woken three days on")
            << QTime(22, 0) << "sleep 3d, advance 60s" << Turns { { day, day.addDays(3) } };
        QTest::newRow("woken after midnight, the midnight timer held back")
            << QTime(23, 59, 30) << "sleep 8h, advance 31s" << Turns { { day, day.addDays(1) } };
        QTest::newRow("woken the same day") << QTime(9, 0) << "sleep 2h, advance 60s" << Turns {};
        QTest::newRow("a zone east, past its midnight")
            << QTime(23, 30) << "zone +2, advance 60s" << Turns { { day, day.addDays(1) } };
        QTest::newRow("a zone west, back before midnight")
            << QTime(0, 30) << "zone -2, advance 60s" << Turns { { day, day.addDays(-1) } };
        QTest::newRow("the clock set back a day, seen on activation")
            << QTime(12, 0) << "sleep -1d, check" << Turns { { day, day.addDays(-1) } };
    }
    void tellsEachTurnOfTheDate()
    {
        QFETCH(QTime, start);
        QFETCH(QString, what);
        QFETCH(Turns, turns);
        MovingClock clock(QDateTime(QDate(2026, 5, 12), start, QTimeZone::utc()));
        ManualScheduler scheduler(&clock);
        DayTurnWatch watch(clock, scheduler);
        Turns seen;
        connect(&watch, &DayTurnWatch::dayTurned, this, [&](const QDate &from, const QDate &to) {
            seen.append({ from, to });
        });
        for (const QString &step : what.split(QStringLiteral(", "))) {
            const QStringList words = step.split(QLatin1Char(' '));
            const QString amount = words.value(1);
            const auto length = [&](const QString &text) {
                const qint64 n = text.chopped(1).toLongLong();
                switch (text.back().toLatin1()) {
                case 'd':
                    return std::chrono::milliseconds(std::chrono::hours(24 * n));
                case 'h':
                    return std::chrono::milliseconds(std::chrono::hours(n));
                default:
                    return std::chrono::milliseconds(std::chrono::seconds(n));
                }
            };
            if (words.constFirst() == QLatin1String("advance"))
                scheduler.advance(length(amount));
            else if (words.constFirst() == QLatin1String("sleep"))
                clock.setNow(clock.now().addMSecs(length(amount).count()));
            else if (words.constFirst() == QLatin1String("zone"))
                clock.setZone(QTimeZone(amount.toInt() * 3600));
            else if (words.constFirst() == QLatin1String("check"))
                watch.check();
        }
        QCOMPARE(seen, turns);
        QCOMPARE(watch.today(), clock.date());
        // Told once: looking again finds nothing new.
        watch.check();
        scheduler.advance(90s);
        QCOMPARE(seen.size(), turns.size());
    }

    // The watch keeps one look pending, whatever re-arms it, and takes it along when it goes:
    // a look left behind would keep a scheduler that a window shares busy for a minute after
    // the window is gone.
    void oneLookIsPendingAndNoneAfterTheWatch_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("nothing") << QString();
        QTest::newRow("midnight passes") << QStringLiteral("advance");
        QTest::newRow("a wake on a later day, then a check") << QStringLiteral("sleep");
        QTest::newRow("checks with no change") << QStringLiteral("check");
    }
    void oneLookIsPendingAndNoneAfterTheWatch()
    {
        QFETCH(QString, what);
        MovingClock clock(QDateTime(QDate(2026, 5, 12), QTime(23, 59, 30), QTimeZone::utc()));
        ManualScheduler scheduler(&clock);
        {
            DayTurnWatch watch(clock, scheduler);
            QCOMPARE(scheduler.pendingCount(), 1);
            if (what == QLatin1String("advance"))
                scheduler.advance(90s);
            else if (what == QLatin1String("sleep"))
                clock.setNow(clock.now().addDays(2));
            for (int i = 0; i < 3; ++i)
                watch.check();
            QCOMPARE(scheduler.pendingCount(), 1);
            QCOMPARE(watch.today(), clock.date());
        }
        QCOMPARE(scheduler.pendingCount(), 0);
    }

    // A clock that stands still (a test's) is looked at now and then, not at every turn
    // of the event loop as its midnight would otherwise come due again and again.
    void aClockThatStandsStillIsNotPolled()
    {
        FixedClock clock(QDateTime(QDate(2026, 5, 12), QTime(23, 59, 59, 999), QTimeZone::utc()));
        ManualScheduler scheduler; // moves no clock
        DayTurnWatch watch(clock, scheduler);
        scheduler.advance(10ms);
        QVERIFY(scheduler.nextDueIn() > DayTurnWatch::kLongestWait - 1s);
    }
};

QTEST_MAIN(TestDayTurnWatch)
#include "tst_dayturnwatch.moc"
