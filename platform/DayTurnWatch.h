#pragma once

#include "platform/Scheduler.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>

class Clock;
class QSocketNotifier;

// Tells when the local date of a clock changes while the process runs: at local midnight,
// after a wake from sleep, when the clock is set or the time zone changes. A timer to the
// next midnight alone would not do: a suspended machine holds it back, and a set clock or a
// new zone moves the day with no timer due. So the date is also looked at every minute, at
// once when the system reports that its clock was set (a resume included, on Linux), and
// whenever check() is called (the app calls it when it becomes active). Main thread only.
class DayTurnWatch : public QObject
{
    Q_OBJECT

public:
    // The longest the date goes unchecked while the clock moves.
    static constexpr std::chrono::milliseconds kLongestWait { 60000 };

    // clock and scheduler are not owned and outlive the watch.
    DayTurnWatch(const Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);
    ~DayTurnWatch() override;

    // The local date as of the last check.
    QDate today() const { return m_today; }
    // Compares the clock's local date with the last one seen; on a change, dayTurned, and
    // the next look is timed from the new date.
    void check();

signals:
    // from and to are local dates of the clock; to may lie several days on, or before.
    void dayTurned(const QDate &from, const QDate &to);

private:
    // Times the next look: the next local midnight, or sooner, in place of the one pending.
    // A look left behind would stay with the scheduler up to a minute after the watch is
    // gone, and a scheduler with work due is one that is not at rest.
    void arm();
    bool compare();
    void watchClockSets();

    const Clock &m_clock;
    Scheduler &m_scheduler;
    QDate m_today;
    QDateTime m_lastNow;
    Scheduler::TaskId m_pending = 0;
    int m_clockSetFd = -1;
    std::unique_ptr<QSocketNotifier> m_clockSetNotifier;
};
