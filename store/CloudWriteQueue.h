#pragma once

#include <QString>

#include <functional>

// Runs the cloud writes of one food one after another, in the order they were asked:
// a job starts when the one before it for the same key has called its done callback.
// Writes for different foods run independently. Main thread only.
class CloudWriteQueue
{
public:
    CloudWriteQueue() = delete;

    using Done = std::function<void()>;
    using Job = std::function<void(Done done)>;

    // Starts job now when nothing runs for key, else after the jobs queued before it.
    // done may be called once; later calls are ignored.
    static void enqueue(const QString &key, Job job);
    // Jobs queued or running for key.
    static int pending(const QString &key);
};
