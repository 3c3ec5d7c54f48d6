#pragma once

#include <QCoreApplication>

#include <functional>

// Delivers queued work (completions posted to the main thread) without waiting on a
// clock: runs the event loop until nothing is pending, a bounded number of rounds.
inline void drainEvents(int rounds = 200)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs queued work until condition holds; false if it never does within the rounds.
inline bool drainUntil(const std::function<bool()> &condition, int rounds = 1000)
{
    for (int i = 0; i < rounds && !condition(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return condition();
}
