#pragma once

#include "Deadline.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <functional>
#include <memory>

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

// Delivers every call and event posted to the main thread before this one: a marker
// posted now comes behind them in the same queue, so once it has arrived whatever they
// were to do has been done, however slow the machine. The check that nothing more came
// waits for this instead of a fixed time, which a loaded machine outlasts. False if the
// marker never came.
inline bool deliverPosted()
{
    const auto arrived = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [arrived] { *arrived = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *arrived; }, Deadline::ms(10000));
}
