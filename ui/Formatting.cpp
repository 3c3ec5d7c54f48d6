#include "ui/Formatting.h"

#include "platform/Clock.h"

QString Formatting::timeString(const QDateTime &date, const QLocale &locale)
{
    const QTime time = date.toTimeZone(Clock::current().timeZone()).time();
    return locale.toString(time, QLocale::ShortFormat);
}

QDateTime Formatting::endOfDay(const QDateTime &date)
{
    return endOfDay(date, Clock::current().timeZone());
}

QDateTime Formatting::endOfDay(const QDateTime &date, const QTimeZone &zone)
{
    // One second before the start of the next local day: on a day that loses or gains an
    // hour this is still 23:59:59 local time, and a next day whose midnight does not exist
    // starts at its first real instant.
    const QDate day = date.toTimeZone(zone).date();
    return day.addDays(1).startOfDay(zone).addSecs(-1);
}
