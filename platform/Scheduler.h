#pragma once

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>

class QTimer;

// Runs a callback once after a delay on the thread that owns the scheduler (the main
// thread). Timed logic asks Scheduler::shared() instead of starting timers itself, so
// tests can install a manual scheduler and move time by hand.
class Scheduler
{
public:
    using TaskId = quint64;

    Scheduler();
    virtual ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    // Runs task once, delay from now. The id stays valid until the task has run or
    // has been cancelled; ids are never reused.
    virtual TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task);
    // Drops a task that has not run yet; unknown or finished ids are ignored.
    virtual void cancel(TaskId id);
    // How many tasks are still to run within `horizon` from now: what a caller that waits
    // for deferred work to be done (a test reading the screen at rest) waits on.
    virtual int dueWithin(std::chrono::milliseconds horizon) const;

    static Scheduler &shared();

private:
    QObject m_context;
    QHash<TaskId, QTimer *> m_timers;
    TaskId m_nextId = 1;
};

// Runs every task `factor` times sooner, in the same order: for a walk through the app
// that nobody watches (the self-test, a test driving the real window), where what waits
// for a user's sake (the loading page's stages, a notice's pause) only makes the walk
// longer. How much is due within a horizon is asked on the app's own time, so a caller
// that waits for the work of the next few seconds waits for the same tasks as before.
class HurriedScheduler : public Scheduler
{
public:
    explicit HurriedScheduler(int factor)
        : m_factor(factor)
    {
    }
    TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    int dueWithin(std::chrono::milliseconds horizon) const override;

private:
    int m_factor;
};
