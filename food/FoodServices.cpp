/*
 * Static helpers that accept a null services pointer or an unset member, so a page can call them
 * unconditionally.
 */
#include "food/FoodServices.h"

#include "platform/Clock.h"
#include "platform/Haptics.h"

const Clock &FoodServices::clockOf(const FoodServices *services)
{
    return services && services->clock ? *services->clock : Clock::system();
}

void FoodServices::tap(const FoodServices *services)
{
    if (services && services->haptics)
        services->haptics->impact(Haptics::Light);
}
