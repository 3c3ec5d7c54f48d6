#include "platform/Clock.h"

namespace {
Clock systemClock;
Clock *installed = nullptr;
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

QTimeZone Clock::timeZone() const
{
    // Building the system's zone reads its rules each time, and the day views ask for it
    // once per cell: keep the last one while the system names the same zone (a change of
    // zone, or of TZ, changes the name and builds it anew).
    thread_local QByteArray lastId;
    thread_local QTimeZone last;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id != lastId || !last.isValid()) {
        last = QTimeZone::systemTimeZone();
        lastId = id;
    }
    return last;
}

QDate Clock::date() const
{
    return now().toTimeZone(timeZone()).date();
}

QDateTime Clock::dayStart(const QDate &date) const
{
    return date.startOfDay(timeZone());
}

Clock &Clock::system()
{
    return systemClock;
}

ScopedClock::ScopedClock(Clock *clock)
    : m_previous(installed)
{
    installed = clock;
}

ScopedClock::~ScopedClock()
{
    installed = m_previous;
}

Clock &Clock::current()
{
    return installed ? *installed : systemClock;
}

void Clock::install(Clock *clock)
{
    installed = clock;
}

QDateTime Clock::currentDateTime()
{
    return current().now();
}

QDate Clock::today()
{
    return current().now().toTimeZone(current().timeZone()).date();
}

QDateTime Clock::startOfDay(const QDate &date)
{
    return date.startOfDay(current().timeZone());
}
