#include <QtTest>

#include "ManualScheduler.h"
#include "backend/ProgressTicker.h"

using namespace std::chrono_literals;

namespace {

struct Shown
{
    qint64 atMs;
    int value;
};

} // namespace

// The progress a waiting card shows, in virtual time: messages each for its own time,
// and a percentage ramp that climbs, pauses, jumps and stops at the cap.
class TestProgressTicker : public QObject
{
    Q_OBJECT

private slots:
    void messagesEachForTheirTime()
    {
        ManualScheduler scheduler;
        ProgressTicker ticker(scheduler, std::make_shared<QRandomGenerator>(1));
        QList<std::pair<qint64, QString>> shown;
        ticker.showMessages(
            { { "first", 0.5 }, { "second", 1.25 }, { "last", 3600 } }, [&](const QString &text) {
                shown.append({ scheduler.elapsed().count(), text });
            });
        scheduler.advance(10s);
        const QList<std::pair<qint64, QString>> expected { { 0, "first" }, { 500, "second" },
            { 1750, "last" } };
        QCOMPARE(shown, expected);
        scheduler.advance(3600s);
        QCOMPARE(shown, expected); // the last one stays
        QCOMPARE(scheduler.pendingCount(), 0);
    }

    // Every step is one point a tick, except right after a pause point: a jump of 5 to 20
    // after a pause of 0.5 to 1.4 seconds; never beyond the cap.
    void rampClimbsPausesAndStops_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QList<int>>("pausePoints");
        QTest::newRow("one pause") << 1u << QList<int> { 3 };
        QTest::newRow("two pauses") << 2u << QList<int> { 20, 70 };
        QTest::newRow("pause near the cap") << 3u << QList<int> { 90 };
        QTest::newRow("no pause") << 4u << QList<int> {};
    }
    void rampClimbsPausesAndStops()
    {
        QFETCH(quint32, seed);
        QFETCH(QList<int>, pausePoints);
        ManualScheduler scheduler;
        ProgressTicker ticker(scheduler, std::make_shared<QRandomGenerator>(seed));
        int percentage = 0;
        QList<Shown> writes;
        ticker.rampPercentage(pausePoints,
            { .read = [&]() -> std::optional<int> { return percentage; },
                .write =
                    [&](int value) {
                        percentage = value;
                        writes.append({ scheduler.elapsed().count(), value });
                    } });
        QCOMPARE(writes.first().atMs, qint64(0)); // the first point at once
        QCOMPARE(writes.first().value, 1);
        scheduler.advance(30s);
        QCOMPARE(percentage, 99);
        int pauses = 0;
        for (qsizetype i = 1; i < writes.size(); ++i) {
            const Shown &before = writes.at(i - 1);
            const Shown &now = writes.at(i);
            const qint64 gap = now.atMs - before.atMs;
            const int step = now.value - before.value;
            QVERIFY2(now.value <= 99, qPrintable(QString::number(now.value)));
            if (pausePoints.contains(before.value)) {
                ++pauses;
                QVERIFY2(gap >= 500 && gap <= 1400, qPrintable(QString::number(gap)));
                QVERIFY2((step >= 5 && step <= 20) || now.value == 99, qPrintable(QString::number(step)));
            } else {
                QCOMPARE(gap, qint64(75));
                QCOMPARE(step, before.value == 99 ? 0 : 1);
            }
        }
        QCOMPARE(pauses, int(pausePoints.size()));

        ticker.stop();
        QCOMPARE(scheduler.pendingCount(), 0);
        const qsizetype count = writes.size();
        scheduler.advance(5s);
        QCOMPARE(writes.size(), count);
    }

    // Without a card to move the ramp waits, tick by tick, and goes on from where the
    // card stands once there is one again.
    void rampWaitsWhileThereIsNoCard()
    {
        ManualScheduler scheduler;
        ProgressTicker ticker(scheduler, std::make_shared<QRandomGenerator>(5));
        std::optional<int> percentage;
        QList<int> writes;
        ticker.rampPercentage({},
            { .read = [&] { return percentage; },
                .write =
                    [&](int value) {
                        percentage = value;
                        writes.append(value);
                    } });
        scheduler.advance(1s);
        QVERIFY(writes.isEmpty());
        QCOMPARE(scheduler.pendingCount(), 1);
        percentage = 40;
        scheduler.advance(75ms);
        QCOMPARE(writes, QList<int> { 41 });
    }

    void goingAwayCancelsEverything()
    {
        ManualScheduler scheduler;
        int calls = 0;
        {
            ProgressTicker ticker(scheduler, std::make_shared<QRandomGenerator>(6));
            ticker.showMessages({ { "a", 1 }, { "b", 1 } }, [&](const QString &) { ++calls; });
            ticker.rampPercentage(
                { 2 }, { .read = [] { return std::optional<int>(2); }, .write = [&](int) { ++calls; } });
            QCOMPARE(scheduler.pendingCount(), 2);
        }
        QCOMPARE(scheduler.pendingCount(), 0);
        scheduler.advance(10s);
        QCOMPARE(calls, 1); // only the first message, shown at once
    }
};

QTEST_GUILESS_MAIN(TestProgressTicker)
#include "tst_progressticker.moc"
