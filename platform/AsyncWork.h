#pragma once

#include "platform/AccountScope.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class QFutureWatcherBase;

// Owns a program's asynchronous work: tasks on threads of its own, and the steps that come
// back to its thread once a piece of work is done. Every step is tracked until it has run
// or has been given up, so a program ends in order: the composition root builds one owner
// before anything that starts work, and when the program ends it settles the owner (the
// tasks finish and the steps they lead to run) before the objects those steps need go,
// the store first of all. A step never runs against an object that is gone: it names the
// object it works on, and is given up when that object went first. Nor does it run for an
// account that ended: a step asked for while an account is signed in is that account's
// work, given up (once its task is done) when the account ends first. Main thread only,
// but for the tasks themselves.
class AsyncWork : public QObject
{
    Q_OBJECT

public:
    // What is done with the work a step was to finish when the step will not run to its
    // end: its object or its account went, the work was abandoned, or the step threw. It
    // is given the finished (or, when abandoned past the wait, unfinished) work.
    template<class T> using GiveUp = std::function<void(const QFuture<T> &)>;

    // How long the end of an account (the settle before its data goes) and the stop after a
    // store failure wait for the work at most; a program's end waits for the owner's own
    // tasks however long they take, and for nothing outside the owner.
    static constexpr std::chrono::seconds defaultEndWait { 20 };

    explicit AsyncWork(QObject *parent = nullptr);
    // Waits for the tasks still running, then gives up the steps still due.
    ~AsyncWork() override;

    // The accounts whose work this owner tracks (not owned): every step asked for from then
    // on is for the account signed in at the asking. None: no step belongs to an account.
    void setAccounts(const AccountScope *accounts) { m_accounts = accounts; }
    // The account work asked for now is for (a ticket of no account, without accounts).
    AccountScope::Ticket ticket() const { return m_accounts ? m_accounts->ticket() : AccountScope::Ticket(); }

    // The end's wait (defaultEndWait unless a test shortens it).
    std::chrono::milliseconds endWait() const { return m_endWait; }
    void setEndWait(std::chrono::milliseconds wait) { m_endWait = wait; }

    // Runs task on the owner's threads. Its future is the task's.
    template<class F> auto run(F task) -> QFuture<std::invoke_result_t<F>>
    {
        return QtConcurrent::run(&m_pool, std::move(task));
    }

    // Runs step on the owner's thread once parent has finished, if receiver (when given) is
    // still there, and always later than this call. step takes parent's result (nothing for
    // a QFuture<void>), or parent itself whatever became of it. A step that takes the result
    // does not run when parent failed or was cancelled: the answer fails or is cancelled
    // alike. The answer carries step's result, or what it threw; it is cancelled when the
    // step is given up. giveUp runs, once, on the owner's thread, whenever step does not
    // run to its end.
    template<class T, class F>
    auto then(const QFuture<T> &parent, QObject *receiver, F step,
        std::type_identity_t<GiveUp<T>> giveUp = {}, bool passOnThrown = false);

    // Runs step on the owner's thread later, if receiver (when given) is still there. What
    // step throws is not kept for an answer: it goes on, as from any call the event loop
    // makes.
    template<class F> auto post(QObject *receiver, F step)
    {
        return then(QtFuture::makeReadyFuture(), receiver, std::move(step), {}, true);
    }

    // Lets the work in flight end, up to deadline: waits for the tasks, and runs the steps
    // they lead to (which may start more). Steps waiting on work outside the owner (a
    // network answer, a timer) are not waited for. True when nothing is left in flight.
    // A step whose task outlasts the deadline stays tracked: it runs (or, its account
    // gone, is given up) once that task is done.
    bool settle(QDeadlineTimer deadline);
    // The same, without holding this thread: the steps come due and run from its event
    // loop as ever, and done (true when nothing was left in flight) follows on this thread
    // once the tasks are done or the deadline has passed, always later than this call; not
    // when receiver (when given) went first. What the window's thread does while an
    // account ends, so that the window draws and answers meanwhile.
    void settleThen(QDeadlineTimer deadline, QObject *receiver, std::function<void(bool settled)> done);
    // What a program's end does: lets every task end, however long it takes (a save that
    // started is finished: a picture's encode, then its row), runs the steps they lead to,
    // then gives up what waits on work outside the owner. Steps asked for afterwards still
    // run if the program goes on.
    void end();
    // What a program that must stop at once does (its store failed): waits up to deadline
    // for the tasks, then gives up every step, even one under way, and runs no more.
    void abandon(QDeadlineTimer deadline);

    // Steps not yet run or given up, and tasks queued or running.
    int inFlight() const;
    // How many tasks run at once.
    int maxThreadCount() const { return m_pool.maxThreadCount(); }

signals:
    // A settle begins (the program ends, or is about to drop what the work writes to).
    void settling();

private:
    struct Step
    {
        QFuture<void> parent;
        // Runs the step; true when it ran to its end.
        std::function<bool()> run;
        std::function<void()> giveUp;
        QFutureWatcherBase *watcher = nullptr;
        bool running = false;
    };

    void add(QFuture<void> parent, std::function<bool()> run, std::function<void()> giveUp);
    void runStep(quint64 id);
    // Runs every step whose work is done; true when one ran.
    bool runDue();
    void giveUpAll(bool evenRunning);
    void drop(quint64 id);

    QThreadPool m_pool;
    QHash<quint64, Step> m_steps;
    quint64 m_next = 1;
    bool m_abandoned = false;
    const AccountScope *m_accounts = nullptr;
    std::chrono::milliseconds m_endWait = defaultEndWait;
};

namespace AsyncWorkDetail {
template<class T, class F, class = void> struct StepResult;
template<class T, class F> struct StepResult<T, F, std::enable_if_t<std::is_invocable_v<F, QFuture<T>>>>
{
    using type = std::invoke_result_t<F, QFuture<T>>;
};
template<class F> struct StepResult<void, F, std::enable_if_t<!std::is_invocable_v<F, QFuture<void>>>>
{
    using type = std::invoke_result_t<F>;
};
template<class T, class F>
struct StepResult<T, F, std::enable_if_t<!std::is_void_v<T> && !std::is_invocable_v<F, QFuture<T>>>>
{
    using type = std::invoke_result_t<F, const T &>;
};
} // namespace AsyncWorkDetail

template<class T, class F>
auto AsyncWork::then(const QFuture<T> &parent, QObject *receiver, F step,
    std::type_identity_t<GiveUp<T>> giveUp, bool passOnThrown)
{
    using R = typename AsyncWorkDetail::StepResult<T, F>::type;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> answer = promise->future();
    const bool needsReceiver = receiver != nullptr;
    QPointer<QObject> target(receiver);

    auto run
        = [parent, promise, needsReceiver, target, passOnThrown, step = std::move(step)]() mutable -> bool {
        if (needsReceiver && !target)
            return false;
        try {
            if constexpr (std::is_invocable_v<F, QFuture<T>>) {
                if constexpr (std::is_void_v<R>)
                    step(parent);
                else
                    promise->addResult(step(parent));
            } else {
                // The parent's failure passes on as the answer's.
                QFuture<T>(parent).waitForFinished();
                if (parent.isCanceled())
                    return false;
                if constexpr (std::is_void_v<T>) {
                    if constexpr (std::is_void_v<R>)
                        step();
                    else
                        promise->addResult(step());
                } else {
                    if constexpr (std::is_void_v<R>)
                        step(parent.result());
                    else
                        promise->addResult(step(parent.result()));
                }
            }
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            if (passOnThrown)
                throw;
            return false;
        }
        promise->finish();
        return true;
    };
    auto abandon = [parent, promise, giveUp = std::move(giveUp)] {
        if (giveUp)
            giveUp(parent);
        if (!promise->future().isFinished()) {
            promise->future().cancel();
            promise->finish();
        }
    };
    add(QFuture<void>(parent), std::move(run), std::move(abandon));
    return answer;
}
