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
    return QTimeZone::systemTimeZone();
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
