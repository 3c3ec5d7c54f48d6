#include "store/CloudWriteQueue.h"

#include <QHash>
#include <QList>

// Per key: the running job first, then the waiting ones.
struct CloudWriteQueue::State
{
    QHash<QString, QList<Job>> queues;
    // Called once every queue is empty.
    QList<std::function<void()>> settled;
};

CloudWriteQueue::CloudWriteQueue()
    : m_state(std::make_shared<State>())
{
}

CloudWriteQueue::~CloudWriteQueue() = default;

void CloudWriteQueue::startFront(const std::shared_ptr<State> &state, const QString &key)
{
    auto it = state->queues.find(key);
    if (it == state->queues.end() || it->isEmpty())
        return;
    const Job job = it->first();
    auto finished = std::make_shared<bool>(false);
    // The callback keeps the queue's state, so the jobs queued behind this one still run
    // when the queue itself is gone.
    job([state, key, finished] {
        if (*finished)
            return;
        *finished = true;
        auto it = state->queues.find(key);
        if (it == state->queues.end())
            return;
        it->removeFirst();
        if (it->isEmpty())
            state->queues.erase(it);
        else
            startFront(state, key);
        if (state->queues.isEmpty()) {
            const QList<std::function<void()>> settled = std::exchange(state->settled, {});
            for (const std::function<void()> &call : settled)
                call();
        }
    });
}

void CloudWriteQueue::enqueue(const QString &key, Job job)
{
    QList<Job> &queue = m_state->queues[key];
    queue.append(std::move(job));
    if (queue.size() == 1)
        startFront(m_state, key);
}

int CloudWriteQueue::pending(const QString &key) const
{
    return int(m_state->queues.value(key).size());
}

int CloudWriteQueue::pending() const
{
    int count = 0;
    for (const QList<Job> &queue : std::as_const(m_state->queues))
        count += int(queue.size());
    return count;
}

void CloudWriteQueue::whenSettled(std::function<void()> settled)
{
    if (m_state->queues.isEmpty())
        settled();
    else
        m_state->settled.append(std::move(settled));
}
