#pragma once

#include "backend/AnalysisProgress.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The progress one card shows while its analysis waits for the backend: its messages in
// turn, each for its display time, and a percentage that climbs one point a tick, stalls
// at its pause points, jumps on and stays at the cap. Neither reflects real progress.
// Everything runs on the scheduler; nothing runs once the ticker is stopped or gone.
class ProgressTicker
{
public:
    // How the ramp reaches the card: its percentage (none while there is no card to
    // move), and the new value.
    struct Percentage
    {
        std::function<std::optional<int>()> read;
        std::function<void(int)> write;
    };

    // random: pause lengths and jumps, drawn when they are due; shared with the queue.
    ProgressTicker(Scheduler &scheduler, std::shared_ptr<QRandomGenerator> random);
    ~ProgressTicker();
    ProgressTicker(const ProgressTicker &) = delete;
    ProgressTicker &operator=(const ProgressTicker &) = delete;

    // Shows each message through show, the first at once, each next one when the
    // previous one's time is up; the last one stays.
    void showMessages(
        const QList<AnalysisProgress::Message> &messages, std::function<void(const QString &)> show);
    // Moves the percentage every tick. While the card is missing the ramp keeps ticking
    // without moving anything.
    void rampPercentage(const QList<int> &pausePoints, Percentage percentage);
    // Cancels whatever is scheduled; later calls start nothing.
    void stop();
    bool stopped() const { return m_stopped; }

private:
    using Slot = std::optional<Scheduler::TaskId>;
    void after(Slot &slot, std::chrono::milliseconds delay, std::function<void()> step);
    void showMessage(int index);
    void rampStep();

    Scheduler &m_scheduler;
    std::shared_ptr<QRandomGenerator> m_random;
    bool m_stopped = false;
    QList<AnalysisProgress::Message> m_messages;
    std::function<void(const QString &)> m_show;
    QList<int> m_pausePoints;
    Percentage m_percentage;
    Slot m_nextMessage;
    Slot m_nextStep;
};
