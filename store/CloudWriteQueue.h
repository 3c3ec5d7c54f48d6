#pragma once

#include <QString>

#include <functional>
#include <memory>

// Runs the cloud writes of one food one after another, in the order they were asked:
// a job starts when the one before it for the same key has called its done callback.
// Writes for different foods run independently. Jobs already queued still run, in order,
// after the queue is gone. Main thread only.
class CloudWriteQueue
{
public:
    CloudWriteQueue();
    ~CloudWriteQueue();
    CloudWriteQueue(const CloudWriteQueue &) = delete;
    CloudWriteQueue &operator=(const CloudWriteQueue &) = delete;

    using Done = std::function<void()>;
    using Job = std::function<void(Done done)>;

    // Starts job now when nothing runs for key, else after the jobs queued before it.
    // done may be called once; later calls are ignored.
    void enqueue(const QString &key, Job job);
    // Jobs queued or running for key.
    int pending(const QString &key) const;
    // Jobs queued or running for any key.
    int pending() const;
    // Calls settled once no job is queued or running: at once when none is.
    void whenSettled(std::function<void()> settled);

private:
    struct State;
    static void startFront(const std::shared_ptr<State> &state, const QString &key);

    std::shared_ptr<State> m_state;
};
