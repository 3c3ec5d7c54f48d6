/*
 * Works out the step figures of the selected day and feeds the calories walked into the day's
 * totals. Without a selected day or the permission the steps are zero, so callers need no check of
 * their own.
 */
#include "home/DaySummary.h"

#include "model/DayFigures.h"
#include "model/WalkingCalories.h"

qint64 DaySummary::selectedDaySteps(const DayFigureInputs &inputs)
{
    if (!inputs.dayOffset || inputs.pastMonthSteps.isEmpty() || !inputs.stepsGranted)
        return 0;
    // Three days ago reads index -3 + 34 = 31.
    return inputs.pastMonthSteps.value(*inputs.dayOffset + 34, 0);
}

QList<qint64> DaySummary::weekSteps(const DayFigureInputs &inputs)
{
    QList<qint64> week(7, 0);
    if (!inputs.dayOffset || !inputs.stepsGranted)
        return week;
    // For today this reads indexes 28 to 34; days before the five weeks have no entry and stay 0.
    for (int i = 0; i < 7; ++i)
        week[i] = inputs.pastMonthSteps.value(*inputs.dayOffset + 28 + i, 0);
    return week;
}

qint64 DaySummary::walkingCalories(const DayFigureInputs &inputs)
{
    if (!inputs.dayOffset)
        return 0;
    return WalkingCalories::fromSteps(selectedDaySteps(inputs), inputs.body);
}

SummaryData DaySummary::daySummary(
    const QList<Food> &foods, const QList<Exercise> &exercises, const DayFigureInputs &inputs)
{
    return DayFigures::totals(foods, exercises, walkingCalories(inputs));
}
