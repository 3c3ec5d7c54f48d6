#include "platform/AccountScope.h"
#include "platform/AsyncWork.h"

#include <QPromise>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace {

// What became of one step: run (with the value it got), or given up (how often).
struct StepLog
{
    int ran = 0;
    int gaveUp = 0;
    QThread *ranOn = nullptr;
};

// A parent future in a given state, finished or not.
QFuture<int> parentIn(const QString &state, std::shared_ptr<QPromise<int>> &keep)
{
    keep = std::make_shared<QPromise<int>>();
    keep->start();
    if (state == QLatin1String("value")) {
        keep->addResult(7);
        keep->finish();
    } else if (state == QLatin1String("failed")) {
        keep->setException(std::make_exception_ptr(std::runtime_error("parent failed")));
        keep->finish();
    } else if (state == QLatin1String("cancelled")) {
        keep->future().cancel();
        keep->finish();
    }
    return keep->future();
}

} // namespace

// The owner of asynchronous work: a step runs later, on the owner's thread, only while what
// it works on is there and the account it was asked for has not ended, and is otherwise
// given up, once, with its give-up handler (after its task, so it sees what the task did);
// a settle lets the owner's tasks end and runs the steps they lead to, without an event
// loop, and waits for nothing outside the owner; an end waits for the tasks however long
// they take and gives up what is left; an abandon gives up even the step under way.
class TestAsyncWork : public QObject
{
    Q_OBJECT

private slots:
    void stepOutcome_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("receiverGone");
        QTest::addColumn<bool>("stepThrows");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QString>("answer"); // "value", "failed" or "cancelled"
        QTest::newRow("a value, the receiver there") << "value" << false << false << true << "value";
        QTest::newRow("a value, the receiver gone") << "value" << true << false << false << "cancelled";
        QTest::newRow("the parent failed") << "failed" << false << false << false << "failed";
        QTest::newRow("the parent cancelled") << "cancelled" << false << false << false << "cancelled";
        QTest::newRow("the step throws") << "value" << false << true << true << "failed";
    }
    void stepOutcome()
    {
        QFETCH(QString, parent);
        QFETCH(bool, receiverGone);
        QFETCH(bool, stepThrows);
        QFETCH(bool, ran);
        QFETCH(QString, answer);
        AsyncWork work;
        std::shared_ptr<QPromise<int>> promise;
        auto receiver = std::make_unique<QObject>();
        StepLog log;
        QFuture<int> answered = work.then(
            parentIn(parent, promise), receiver.get(),
            [&](int value) {
                ++log.ran;
                log.ranOn = QThread::currentThread();
                if (stepThrows)
                    throw std::runtime_error("step failed");
                return value * 2;
            },
            [&](const QFuture<int> &) { ++log.gaveUp; });
        // Never inside the call that asked for it.
        QCOMPARE(log.ran + log.gaveUp, 0);
        QCOMPARE(work.inFlight(), 1);
        if (receiverGone)
            receiver.reset();
        QTRY_VERIFY(answered.isFinished());
        QCOMPARE(log.ran, ran ? 1 : 0);
        QCOMPARE(log.gaveUp, ran && !stepThrows ? 0 : 1);
        if (ran)
            QCOMPARE(log.ranOn, QThread::currentThread());
        QCOMPARE(work.inFlight(), 0);
        if (answer == QLatin1String("value")) {
            QCOMPARE(answered.result(), 14);
        } else if (answer == QLatin1String("failed")) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, answered.waitForFinished());
        } else {
            QVERIFY(answered.isCanceled());
            QCOMPARE(answered.resultCount(), 0);
        }
    }

    // A step that takes the parent itself runs whatever became of it.
    void stepTakingTheParentSeesItsFailure()
    {
        AsyncWork work;
        std::shared_ptr<QPromise<int>> promise;
        QString seen;
        QFuture<void> answered = work.then(parentIn("failed", promise), nullptr, [&](QFuture<int> parent) {
            try {
                parent.waitForFinished();
            } catch (const std::runtime_error &error) {
                seen = QString::fromLatin1(error.what());
            }
        });
        QTRY_VERIFY(answered.isFinished());
        QCOMPARE(seen, QStringLiteral("parent failed"));
    }

    // Tasks, and the steps they lead to, which start more: a settle runs the whole chain
    // without the event loop, and the owner is empty after it.
    void settleRunsChainsOfTasksAndSteps()
    {
        AsyncWork work;
        QObject receiver;
        QStringList order;
        QSignalSpy settling(&work, &AsyncWork::settling);
        work.then(work.run([] { return 1; }), &receiver, [&](int first) {
            order << QStringLiteral("step %1").arg(first);
            work.then(work.run([first] { return first + 1; }), &receiver,
                [&](int second) { order << QStringLiteral("step %1").arg(second); });
        });
        QVERIFY(work.settle(QDeadlineTimer(QDeadlineTimer::Forever)));
        QCOMPARE(order, (QStringList { "step 1", "step 2" }));
        QCOMPARE(work.inFlight(), 0);
        QCOMPARE(settling.size(), 1);
    }

    // A step waiting on work outside the owner (a network answer, say) is not waited for;
    // the end gives it up, and when that work finishes later nothing runs.
    void settleWaitsForNothingOutsideAndTheEndGivesItUp()
    {
        AsyncWork work;
        auto outside = std::make_shared<QPromise<int>>();
        outside->start();
        StepLog log;
        QFuture<void> answered = work.then(
            outside->future(), nullptr, [&](int) { ++log.ran; },
            [&](const QFuture<int> &parent) {
                QVERIFY(!parent.isFinished());
                ++log.gaveUp;
            });
        QVERIFY(!work.settle(QDeadlineTimer(QDeadlineTimer::Forever)));
        QCOMPARE(work.inFlight(), 1);
        work.end();
        QCOMPARE(log.gaveUp, 1);
        QVERIFY(answered.isCanceled());
        outside->addResult(1);
        outside->finish();
        QCoreApplication::processEvents();
        QCOMPARE(log.ran, 0);
        QCOMPARE(work.inFlight(), 0);
    }

    // A step is the work of the account signed in as it was asked for. Once that account
    // ended, the step is given up instead of run: not while its task still runs (a settle
    // that gives up waiting leaves it tracked), but once the task is done, so that the
    // give-up sees what the task wrote. A step asked for after the end is the next
    // account's, and runs.
    void stepOfAnAccountThatEndedIsGivenUpAfterItsTask_data()
    {
        QTest::addColumn<bool>("accountEnds");
        QTest::newRow("the account ends") << true;
        QTest::newRow("the account stays") << false;
    }
    void stepOfAnAccountThatEndedIsGivenUpAfterItsTask()
    {
        QFETCH(bool, accountEnds);
        AccountScope accounts;
        AsyncWork work;
        work.setAccounts(&accounts);
        QSemaphore go;
        StepLog first;
        std::optional<bool> taskDoneAtGiveUp;
        work.then(
            work.run([&] {
                go.acquire();
                return 7;
            }),
            nullptr, [&](int) { ++first.ran; },
            [&](const QFuture<int> &parent) {
                ++first.gaveUp;
                taskDoneAtGiveUp = parent.isFinished() && parent.resultCount() == 1;
            });
        if (accountEnds)
            accounts.end();
        StepLog next;
        work.post(nullptr, [&] { ++next.ran; });
        // The task outlasts the settle: its step stays tracked, neither run nor given up.
        QVERIFY(!work.settle(QDeadlineTimer(50)));
        QCOMPARE(first.ran + first.gaveUp, 0);
        QCOMPARE(next.ran, 1);
        go.release();
        QVERIFY(work.settle(QDeadlineTimer(QDeadlineTimer::Forever)));
        QCOMPARE(first.ran, accountEnds ? 0 : 1);
        QCOMPARE(first.gaveUp, accountEnds ? 1 : 0);
        if (accountEnds)
            QCOMPARE(taskDoneAtGiveUp, std::optional<bool>(true));
        QCOMPARE(work.inFlight(), 0);
    }

    // A save that has started is finished however long it takes: the end waits for the
    // owner's tasks past the end's wait, and runs the steps they lead to.
    void endWaitsForTheTasksPastTheEndsWait()
    {
        AsyncWork work;
        work.setEndWait(std::chrono::milliseconds(20));
        QSemaphore go;
        StepLog log;
        work.then(
            work.run([&] { go.acquire(); }), nullptr, [&] { ++log.ran; },
            [&](const QFuture<void> &) { ++log.gaveUp; });
        // The task goes on only once the end's wait, counted from the end's beginning, ran out.
        std::unique_ptr<QThread> releaser;
        connect(&work, &AsyncWork::settling, this, [&] {
            const QDeadlineTimer waitRunOut(3 * work.endWait());
            releaser.reset(QThread::create([&go, waitRunOut] {
                while (!waitRunOut.hasExpired())
                    QThread::msleep(2);
                go.release();
            }));
            releaser->start();
        });
        work.end();
        QVERIFY(releaser);
        releaser->wait();
        QCOMPARE(log.ran, 1);
        QCOMPARE(log.gaveUp, 0);
        QCOMPARE(work.inFlight(), 0);
    }

    // A program that must stop at once (its store failed) abandons its work: the step under
    // way is given up too, as is every step due, and any asked for later.
    void abandonGivesUpEvenTheStepUnderWay()
    {
        AsyncWork work;
        StepLog first;
        StepLog due;
        StepLog later;
        work.then(
            QtFuture::makeReadyFuture(), nullptr,
            [&] {
                ++first.ran;
                work.then(
                    QtFuture::makeReadyFuture(), nullptr, [&] { ++due.ran; },
                    [&](const QFuture<void> &) { ++due.gaveUp; });
                work.abandon(QDeadlineTimer(QDeadlineTimer::Forever));
            },
            [&](const QFuture<void> &) { ++first.gaveUp; });
        QTRY_COMPARE(first.ran, 1);
        QCOMPARE(first.gaveUp, 1);
        QCOMPARE(due.gaveUp, 1);
        work.then(
            QtFuture::makeReadyFuture(), nullptr, [&] { ++later.ran; },
            [&](const QFuture<void> &) { ++later.gaveUp; });
        QCOMPARE(later.gaveUp, 1);
        QCoreApplication::processEvents();
        QCOMPARE(due.ran + later.ran, 0);
    }

    // An owner that goes waits for its tasks, and runs none of the steps that would follow.
    void ownerThatGoesWaitsForItsTasks()
    {
        auto work = std::make_unique<AsyncWork>();
        QSemaphore started;
        QSemaphore go;
        std::atomic_bool taskEnded = false;
        StepLog log;
        work->then(
            work->run([&] {
                started.release();
                go.acquire();
                taskEnded = true;
            }),
            nullptr, [&] { ++log.ran; }, [&](const QFuture<void> &) { ++log.gaveUp; });
        started.acquire();
        std::unique_ptr<QThread> releaser(QThread::create([&] { go.release(); }));
        releaser->start();
        work.reset();
        QVERIFY(taskEnded);
        QCOMPARE(log.ran, 0);
        QCOMPARE(log.gaveUp, 1);
        releaser->wait();
    }

    // What a step run later without an answer throws goes on, as from any call of the loop.
    void postedStepPassesOnWhatItThrows()
    {
        AsyncWork work;
        work.post(nullptr, [] { throw std::runtime_error("posted step failed"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, work.settle(QDeadlineTimer(QDeadlineTimer::Forever)));
        QCOMPARE(work.inFlight(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAsyncWork)
#include "tst_asyncwork.moc"
