#pragma once

#include "platform/Scheduler.h"

#include <QList>

#include <optional>

class FixedClock;

// A scheduler whose time moves only when a test calls advance(); due tasks run in order
// of their due time (then of scheduling), synchronously inside advance(). When given a
// FixedClock it moves that clock along, so "now" and the timers agree.
class ManualScheduler : public Scheduler
{
public:
    explicit ManualScheduler(FixedClock *clock = nullptr)
        : m_clock(clock)
    {
    }

    TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TaskId id) override;
    int dueWithin(std::chrono::milliseconds horizon) const override;

    // Moves time forward by step, running every task that falls due on the way,
    // including tasks scheduled by tasks that ran.
    void advance(std::chrono::milliseconds step);
    // Virtual time since construction.
    std::chrono::milliseconds elapsed() const { return m_now; }
    int pendingCount() const { return int(m_tasks.size()); }
    // How far ahead the next task falls due, if any is waiting.
    std::optional<std::chrono::milliseconds> nextDueIn() const;

private:
    struct Task
    {
        TaskId id;
        std::chrono::milliseconds due;
        std::function<void()> run;
    };
    void moveTo(std::chrono::milliseconds time);

    FixedClock *m_clock;
    QList<Task> m_tasks;
    std::chrono::milliseconds m_now { 0 };
    TaskId m_next = 1;
};
