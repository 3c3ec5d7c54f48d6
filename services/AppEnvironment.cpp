/*
 * Reads the clock and haptics from an environment that may be null or only partly filled. The
 * environment is tested before its member, so callers need no checks of their own.
 */
#include "services/AppEnvironment.h"

#include "platform/Clock.h"
#include "platform/Haptics.h"

void AppEnvironment::tap(const AppEnvironment *environment)
{
    if (environment && environment->haptics)
        environment->haptics->tap();
}

QDateTime AppEnvironment::now(const AppEnvironment *environment)
{
    return environment && environment->clock ? environment->clock->now() : QDateTime();
}

QDate AppEnvironment::today(const AppEnvironment *environment)
{
    return environment && environment->clock ? environment->clock->date() : QDate();
}

QTimeZone AppEnvironment::timeZone(const AppEnvironment *environment)
{
    return environment && environment->clock ? environment->clock->timeZone() : QTimeZone::utc();
}

const Clock &AppEnvironment::clockOrSystem(const AppEnvironment *environment)
{
    // Borrowed, not copied: the reference is good only while the clock behind it lives.
    return environment && environment->clock ? *environment->clock : Clock::system();
}
