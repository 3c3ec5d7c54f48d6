#pragma once

#include <QDateTime>
#include <QTimeZone>

// The one source of "now". Tests install their own clock to fix the time and zone.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    virtual QTimeZone timeZone() const;

    // Today and the start of a day in this clock's own time zone; logic that was handed
    // a clock asks it, not the installed one.
    QDate date() const;
    QDateTime dayStart(const QDate &date) const;

    // The clock of the real world.
    static Clock &system();
    // The installed clock (the system clock unless a test replaced it).
    static Clock &current();
    // Installs clock (not owned); nullptr restores the system clock.
    static void install(Clock *clock);

    // Shorthands for current().now() and the local time zone of current().
    static QDateTime currentDateTime();
    static QDate today();
    static QDateTime startOfDay(const QDate &date);
};

// Installs a clock for the life of a scope and restores the previous one when it ends,
// also when a test fails half-way.
class ScopedClock
{
public:
    explicit ScopedClock(Clock *clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *m_previous;
};

// A clock that stays where it is set; for tests and previews.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now, QTimeZone zone = QTimeZone::systemTimeZone())
        : m_now(std::move(now))
        , m_zone(std::move(zone))
    {
    }
    QDateTime now() const override { return m_now.toTimeZone(m_zone); }
    QTimeZone timeZone() const override { return m_zone; }
    void setNow(const QDateTime &now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
    QTimeZone m_zone;
};
