#include <QtTest>

#include "platform/Scheduler.h"

using namespace std::chrono_literals;

// The timer-backed scheduler: tasks run once on the owning thread, cancelled ones never.
class TestScheduler : public QObject
{
    Q_OBJECT
private slots:
    void runsTasksOnceAndSkipsCancelledOnes()
    {
        Scheduler scheduler;
        QStringList ran;
        scheduler.schedule(0ms, [&] {
            ran << "first";
            // A task may schedule the next one.
            scheduler.schedule(0ms, [&] { ran << "chained"; });
        });
        const auto cancelled = scheduler.schedule(0ms, [&] { ran << "cancelled"; });
        scheduler.schedule(1ms, [&] { ran << "later"; });
        scheduler.cancel(cancelled);
        scheduler.cancel(cancelled); // twice is harmless
        QVERIFY(ran.isEmpty()); // nothing runs inside schedule()
        QVERIFY(QTest::qWaitFor([&] { return ran.size() == 3; }, Deadline::ms(2000)));
        QCOMPARE(ran.first(), "first");
        QVERIFY(ran.contains("chained") && ran.contains("later"));
        QVERIFY(!ran.contains("cancelled"));
    }

    void destroyedSchedulerRunsNothing()
    {
        bool ran = false;
        {
            Scheduler scheduler;
            scheduler.schedule(0ms, [&] { ran = true; });
        }
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
