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
