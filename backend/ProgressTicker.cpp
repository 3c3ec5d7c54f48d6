/*
 * Drives a card's progress display with two independent chains of timed steps, one for texts and
 * one for the percentage. Each step schedules the next in its own slot, so the chains never cancel
 * each other. Stopping is final: it cancels both and makes later calls schedule nothing.
 */
#include "backend/ProgressTicker.h"

ProgressTicker::ProgressTicker(Scheduler &scheduler, std::shared_ptr<QRandomGenerator> random)
    : m_scheduler(scheduler)
    , m_random(std::move(random))
{
}

ProgressTicker::~ProgressTicker()
{
    stop();
}

void ProgressTicker::stop()
{
    // Set before cancelling, so a step already running cannot schedule a successor.
    m_stopped = true;
    for (Slot *slot : { &m_nextMessage, &m_nextStep }) {
        if (*slot) {
            m_scheduler.cancel(**slot);
            slot->reset();
        }
    }
}

// Each slot holds at most one scheduled step; the step frees it before it runs, so it
// may schedule the next one in the same slot.
void ProgressTicker::after(Slot &slot, std::chrono::milliseconds delay, std::function<void()> step)
{
    if (m_stopped)
        return;
    slot = m_scheduler.schedule(delay, [this, &slot, step = std::move(step)] {
        slot.reset();
        if (!m_stopped)
            step();
    });
}

void ProgressTicker::showMessages(
    const QList<AnalysisProgress::Message> &messages, std::function<void(const QString &)> show)
{
    m_messages = messages;
    m_show = std::move(show);
    showMessage(0);
}

void ProgressTicker::showMessage(int index)
{
    // The chain ends after the last text, which stays shown; an empty list shows nothing.
    if (m_stopped || index >= m_messages.size())
        return;
    m_show(m_messages.at(index).text);
    after(m_nextMessage, AnalysisProgress::toDelay(m_messages.at(index).seconds),
        [this, index] { showMessage(index + 1); });
}

void ProgressTicker::rampPercentage(const QList<int> &pausePoints, Percentage percentage)
{
    m_pausePoints = pausePoints;
    m_percentage = std::move(percentage);
    rampStep();
}

void ProgressTicker::rampStep()
{
    if (m_stopped)
        return;
    const std::optional<int> current = m_percentage.read();
    // Without a percentage to read, nothing is written and the ramp looks again a tick later.
    if (!current) {
        after(m_nextStep, AnalysisProgress::tick, [this] { rampStep(); });
        return;
    }
    const int p = *current;
    // At a pause point the bar rests, then leaps. With 40 listed and a jump of 5, it waits at 40
    // and continues from 45, never beyond the cap.
    if (m_pausePoints.contains(p)) {
        after(m_nextStep, AnalysisProgress::pauseLength(*m_random), [this, p] {
            m_percentage.write(std::min(p + AnalysisProgress::jump(*m_random), AnalysisProgress::cap));
            after(m_nextStep, AnalysisProgress::tick, [this] { rampStep(); });
        });
        return;
    }
    m_percentage.write(std::min(p + 1, AnalysisProgress::cap));
    after(m_nextStep, AnalysisProgress::tick, [this] { rampStep(); });
}
