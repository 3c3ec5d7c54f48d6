/*
 * Gives a light tap and today's date; without haptics nothing happens, and without a clock the
 * date is invalid.
 */
#include "home/HomeServices.h"

#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/UrlOpener.h"

void HomeServices::tap() const
{
    if (haptics)
        haptics->impact(Haptics::Light);
}

QDate HomeServices::today() const
{
    return clock ? clock->date() : QDate();
}
