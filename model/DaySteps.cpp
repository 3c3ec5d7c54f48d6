/*
 * Splits a run of days into day starts in one zone and reads one step sum for each gap between
 * neighbours.
 */
#include "model/DaySteps.h"

#include "model/Numbers.h"
#include "platform/HealthStore.h"

namespace DaySteps {

QList<QDateTime> boundaries(const QDate &lastDay, int days, const QTimeZone &zone)
{
    QList<QDateTime> result;
    if (days <= 0)
        return result;
    result.reserve(days + 1);
    // For 3 days ending on the 10th the offsets run from -2 to 1, giving the starts of the 8th to
    // the 11th.
    for (int i = 0; i <= days; ++i)
        result.append(lastDay.addDays(i - days + 1).startOfDay(zone));
    return result;
}

QList<qint64> perDay(const HealthStore &store, const QDate &lastDay, int days, const QTimeZone &zone)
{
    QList<qint64> steps;
    const QList<double> sums = store.stepSums(boundaries(lastDay, days, zone));
    if (sums.size() != days)
        return steps;
    steps.reserve(days);
    for (const double sum : sums)
        steps.append(Numbers::truncateToInt64(sum));
    return steps;
}

} // namespace DaySteps
