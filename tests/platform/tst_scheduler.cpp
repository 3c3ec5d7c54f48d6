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

    // The hurried scheduler keeps the order and the horizon of the app's own time: a task
    // of 20 s comes within its tenth, after one of 10 s, and a wait for what is due within
    // 6 s does not wait for the task of 60 s.
    void aHurriedSchedulerKeepsOrderAndHorizon()
    {
        HurriedScheduler scheduler(10);
        QStringList ran;
        scheduler.schedule(20s, [&] { ran << "20 s"; });
        scheduler.schedule(10s, [&] { ran << "10 s"; });
        scheduler.schedule(60s, [&] { ran << "60 s"; });
        QCOMPARE(scheduler.dueWithin(6s), 0);
        QCOMPARE(scheduler.dueWithin(20s), 2);
        QCOMPARE(scheduler.dueWithin(60s), 3);
        QVERIFY(QTest::qWaitFor([&] { return ran.size() == 2; }, Deadline::ms(10000)));
        QCOMPARE(ran, QStringList({ "10 s", "20 s" }));
        QCOMPARE(scheduler.dueWithin(60s), 1);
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
