#include "platform/AsyncWork.h"

#include <QFutureWatcher>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {
// What QThreadPool::waitForDone takes: milliseconds, -1 for no end.
int waitMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}
} // namespace

AsyncWork::AsyncWork(QObject *parent)
    : QObject(parent)
{
    // Threads that sit idle go after a while, as the global pool's do.
    m_pool.setExpiryTimeout(30000);
}

AsyncWork::~AsyncWork()
{
    // The tasks first: a step given up then sees what its task did (a photo it wrote, to
    // take away again). A task copies what it works on, so it can end on its own.
    m_pool.waitForDone();
    giveUpAll(true);
}

void AsyncWork::add(QFuture<void> parent, std::function<bool()> run, std::function<void()> giveUp)
{
    Q_ASSERT_X(
        thread() == QThread::currentThread(), "AsyncWork", "steps are asked for on the owner's thread");
    const quint64 id = m_next++;
    if (m_abandoned) {
        // Nothing runs any more: the program is stopping.
        giveUp();
        return;
    }
    if (m_accounts) {
        // Work for the account signed in now: once that account ended, the step is given up
        // instead, when its task is done (so its give-up sees what the task wrote).
        run = [ticket = ticket(), run = std::move(run)] { return ticket.live() && run(); };
    }
    auto *watcher = new QFutureWatcher<void>(this);
    m_steps.insert(id, Step { parent, std::move(run), std::move(giveUp), watcher });
    // The watcher's answer comes as an event on this thread, so always after this call,
    // also for work done already.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id] { runStep(id); });
    watcher->setFuture(parent);
}

void AsyncWork::runStep(quint64 id)
{
    auto it = m_steps.find(id);
    if (it == m_steps.end() || it->running)
        return;
    it->running = true;
    // The step may ask for more steps, settle the owner or abandon it: it is run from a copy.
    const std::function<bool()> run = it->run;
    bool ended = false;
    // Also when what the step threw goes on.
    const auto done = qScopeGuard([this, id, &ended] {
        const auto at = m_steps.find(id);
        if (at == m_steps.end())
            return; // given up meanwhile (abandoned)
        const std::function<void()> giveUp = at->giveUp;
        drop(id);
        if (!ended)
            giveUp();
    });
    ended = run();
}

void AsyncWork::drop(quint64 id)
{
    const auto it = m_steps.find(id);
    if (it == m_steps.end())
        return;
    if (it->watcher) {
        it->watcher->disconnect(this);
        it->watcher->deleteLater();
    }
    m_steps.erase(it);
}

bool AsyncWork::runDue()
{
    QList<quint64> due;
    for (auto it = m_steps.cbegin(); it != m_steps.cend(); ++it)
        if (!it->running && it->parent.isFinished())
            due.append(it.key());
    std::sort(due.begin(), due.end()); // in the order they were asked for
    for (const quint64 id : std::as_const(due))
        runStep(id);
    return !due.isEmpty();
}

bool AsyncWork::settle(QDeadlineTimer deadline)
{
    emit settling();
    for (;;) {
        if (runDue())
            continue;
        // Steps under way (this settle was asked for from one of them) cannot be waited for.
        bool waiting = false;
        for (const Step &step : std::as_const(m_steps))
            waiting = waiting || !step.running;
        if (m_pool.activeThreadCount() > 0) {
            if (deadline.hasExpired() || !m_pool.waitForDone(waitMs(deadline)))
                return false;
            continue;
        }
        // What is left waits on work outside the owner.
        return !waiting;
    }
}

void AsyncWork::settleThen(QDeadlineTimer deadline, QObject *receiver, std::function<void(bool)> done)
{
    emit settling();
    // The pool says nothing when it runs dry: it is looked at a few times a second, and
    // the steps its tasks lead to run from the event loop meanwhile, as they always do.
    auto *look = new QTimer(this);
    look->setInterval(std::chrono::milliseconds(10));
    const bool needsReceiver = receiver != nullptr;
    connect(look, &QTimer::timeout, this,
        [this, look, deadline, needsReceiver, target = QPointer<QObject>(receiver), done = std::move(done)] {
            while (runDue()) { }
            const bool busy = m_pool.activeThreadCount() > 0;
            if (busy && !deadline.hasExpired())
                return;
            look->stop();
            look->deleteLater();
            if (needsReceiver && !target)
                return;
            bool waiting = false;
            for (const Step &step : std::as_const(m_steps))
                waiting = waiting || !step.running;
            done(!busy && !waiting);
        });
    look->start();
}

void AsyncWork::end()
{
    // The tasks are the owner's own, local work that always ends: none is given up for
    // want of time, so a photo written is never left without its row.
    settle(QDeadlineTimer(QDeadlineTimer::Forever));
    giveUpAll(false);
}

void AsyncWork::abandon(QDeadlineTimer deadline)
{
    m_pool.waitForDone(waitMs(deadline));
    m_abandoned = true;
    giveUpAll(true);
}

void AsyncWork::giveUpAll(bool evenRunning)
{
    QList<quint64> ids = m_steps.keys();
    std::sort(ids.begin(), ids.end());
    for (const quint64 id : std::as_const(ids)) {
        const auto it = m_steps.find(id);
        if (it == m_steps.end() || (it->running && !evenRunning))
            continue;
        const std::function<void()> giveUp = it->giveUp;
        drop(id);
        giveUp();
    }
}

int AsyncWork::inFlight() const
{
    return int(m_steps.size()) + m_pool.activeThreadCount();
}
