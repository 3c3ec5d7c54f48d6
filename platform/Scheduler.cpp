/*
 * Runs tasks once after a delay, each on its own single-shot timer, found by id in m_timers until
 * it fires or is cancelled. The hurried variant divides times by a factor and leaves the rest to
 * the base class.
 */
#include "platform/Scheduler.h"

#include "platform/Shared.h"

#include <QTimer>

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    // Tasks still waiting are dropped, not run.
    qDeleteAll(m_timers);
}

Scheduler &Scheduler::shared()
{
    return Shared<Scheduler>::get();
}

Scheduler::TaskId Scheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    const TaskId id = m_nextId++;
    auto *timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, task = std::move(task)]() {
        // Forget the timer before running: the task may schedule or cancel others.
        if (QTimer *t = m_timers.take(id))
            t->deleteLater();
        // The deferred deletion keeps the timer, and the closure holding the task, alive until the
        // task returns.
        task();
    });
    m_timers.insert(id, timer);
    timer->start(std::max(delay, std::chrono::milliseconds(0)));
    return id;
}

// An id that has already run or been cancelled is ignored, so a task may cancel itself.
void Scheduler::cancel(TaskId id)
{
    if (QTimer *t = m_timers.take(id)) {
        t->stop();
        t->deleteLater();
    }
}

int Scheduler::dueWithin(std::chrono::milliseconds horizon) const
{
    int due = 0;
    for (const QTimer *timer : m_timers) {
        // A timer past its time but not yet run reads 0.
        if (timer->isActive() && timer->remainingTimeAsDuration() <= horizon)
            ++due;
    }
    return due;
}

Scheduler::TaskId HurriedScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    return Scheduler::schedule(delay / m_factor, std::move(task));
}

// The timers hold shortened delays, so the horizon shrinks alike: with a factor of 10, 2000 ms
// looks 200 ms ahead.
int HurriedScheduler::dueWithin(std::chrono::milliseconds horizon) const
{
    return Scheduler::dueWithin(horizon / m_factor);
}
