/*
 * Waiting tasks sit in an unsorted list, each with an absolute due time in virtual time. advance()
 * searches that list afresh after every run, so it sees what the task just scheduled or cancelled.
 */
#include "ManualScheduler.h"

#include "platform/Clock.h"

#include <algorithm>

Scheduler::TaskId ManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    const TaskId id = m_next++;
    // A negative delay counts as zero. Inside a running task m_now is that task's due time: one
    // due at 100 ms asking for 50 gets 150.
    m_tasks.append({ id, m_now + std::max(delay, std::chrono::milliseconds(0)), std::move(task) });
    return id;
}

void ManualScheduler::cancel(TaskId id)
{
    m_tasks.removeIf([id](const Task &t) { return t.id == id; });
}

int ManualScheduler::dueWithin(std::chrono::milliseconds horizon) const
{
    return int(std::count_if(
        m_tasks.cbegin(), m_tasks.cend(), [&](const Task &t) { return t.due <= m_now + horizon; }));
}

std::optional<std::chrono::milliseconds> ManualScheduler::nextDueIn() const
{
    std::optional<std::chrono::milliseconds> next;
    for (const Task &t : m_tasks) {
        if (!next || t.due - m_now < *next)
            next = t.due - m_now;
    }
    return next;
}

void ManualScheduler::advance(std::chrono::milliseconds step)
{
    const auto target = m_now + step;
    for (;;) {
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            // Strictly earlier, so of equal due times the first appended wins.
            if (it->due <= target && (next == m_tasks.end() || it->due < next->due))
                next = it;
        }
        if (next == m_tasks.end())
            break;
        // Taken out before running, as the task may itself change the list and invalidate the
        // iterator.
        Task task = std::move(*next);
        m_tasks.erase(next);
        moveTo(task.due);
        task.run();
    }
    moveTo(target);
}

void ManualScheduler::moveTo(std::chrono::milliseconds time)
{
    // Shifts the clock by the difference, so m_now must still hold the old time here.
    if (m_clock)
        m_clock->setNow(m_clock->now().addMSecs((time - m_now).count()));
    m_now = time;
}
