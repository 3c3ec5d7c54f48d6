#pragma once

#include "store/Entities.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <functional>

class Clock;
class ManagedObjectContext;

// The one-time rebuild of streak days from the stored foods: one "StreaksDayEnity" row
// per calendar day (up to today) that has a food entry, dated by that day's newest entry.
class StreakDaysSync
{
public:
    StreakDaysSync() = delete;

    // Fetches the foods now, writes the rows in a queued task on context's thread and
    // then calls done with the number of days; today and its time zone are clock's. A
    // failed fetch or save is fatal.
    static void syncStreakDays(
        ManagedObjectContext &context, const Clock &clock, std::function<void(int)> done = {});

    // The dates that stand for each day of foods sorted newest first: the first entry of
    // each day (local day in zone), newest day first; days after today are left out.
    static QList<QDateTime> streakDates(
        const QList<FoodEntityPtr> &foodsNewestFirst, const QDate &today, const QTimeZone &zone);
};
