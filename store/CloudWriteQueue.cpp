#include "store/CloudWriteQueue.h"

#include <QHash>
#include <QList>

#include <memory>

namespace {

// Per key: the running job first, then the waiting ones.
QHash<QString, QList<CloudWriteQueue::Job>> &queues()
{
    static QHash<QString, QList<CloudWriteQueue::Job>> q;
    return q;
}

void startFront(const QString &key)
{
    auto it = queues().find(key);
    if (it == queues().end() || it->isEmpty())
        return;
    const CloudWriteQueue::Job job = it->first();
    auto finished = std::make_shared<bool>(false);
    job([key, finished] {
        if (*finished)
            return;
        *finished = true;
        auto it = queues().find(key);
        if (it == queues().end())
            return;
        it->removeFirst();
        if (it->isEmpty())
            queues().erase(it);
        else
            startFront(key);
    });
}

} // namespace

void CloudWriteQueue::enqueue(const QString &key, Job job)
{
    QList<Job> &queue = queues()[key];
    queue.append(std::move(job));
    if (queue.size() == 1)
        startFront(key);
}

int CloudWriteQueue::pending(const QString &key)
{
    return int(queues().value(key).size());
}
