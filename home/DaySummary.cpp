#include "home/DaySummary.h"

#include "model/Numbers.h"
#include "model/WalkingCalories.h"

qint64 DaySummary::selectedDaySteps(const DayFigureInputs &inputs)
{
    if (!inputs.dayOffset || inputs.pastMonthSteps.isEmpty() || !inputs.stepsGranted)
        return 0;
    return inputs.pastMonthSteps.value(*inputs.dayOffset + 34, 0);
}

QList<qint64> DaySummary::weekSteps(const DayFigureInputs &inputs)
{
    QList<qint64> week(7, 0);
    if (!inputs.dayOffset || !inputs.stepsGranted)
        return week;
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
    // Sums held at the 64-bit limits: a health file may report any energy, and the widget
    // adds the same figures the same way.
    SummaryData summary;
    qint64 exerciseCalories = 0;
    for (const Exercise &exercise : exercises) {
        const qint64 calories = exercise.calories();
        exerciseCalories = Numbers::add(exerciseCalories, calories);
        if (exercise.type == ExerciseType::running)
            summary.burnedCaloriesByRunning = Numbers::add(summary.burnedCaloriesByRunning, calories);
        else if (exercise.type == ExerciseType::weightLifting)
            summary.burnedCaloriesByWorkingout = Numbers::add(summary.burnedCaloriesByWorkingout, calories);
    }
    summary.burnedCaloriesByWalking = walkingCalories(inputs);
    summary.burnedCalories = Numbers::add(exerciseCalories, summary.burnedCaloriesByWalking);

    qint64 ratingSum = 0;
    qint64 rated = 0;
    for (const Food &food : foods) {
        summary.totalCalories = Numbers::add(summary.totalCalories, food.totalCalories());
        summary.totalProtein = Numbers::add(summary.totalProtein, food.totalProtein());
        summary.totalCarbs = Numbers::add(summary.totalCarbs, food.totalCarbs());
        summary.totalFats = Numbers::add(summary.totalFats, food.totalFats());
        if (food.healthRating) {
            ratingSum += food.healthRating->rating;
            ++rated;
        }
    }
    if (rated > 0)
        summary.averageHealthScore = ratingSum / rated;
    return summary;
}
