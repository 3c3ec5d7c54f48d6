#include "model/DayFigures.h"

#include "model/Numbers.h"

DayFigures::Nutrient DayFigures::nutrient(qint64 eaten, qint64 goal)
{
    return { eaten, goal, Numbers::subtract(goal, eaten) };
}

DayFigures DayFigures::of(const DayGoals &goals, const SummaryData &totals, BurnedCalories burned)
{
    DayFigures day;
    day.goal = goals.calories;
    day.eaten = totals.totalCalories;
    day.burned = totals.burnedCalories;
    const qint64 addedBack = burned == BurnedCalories::added ? totals.burnedCalories : 0;
    day.left = Numbers::subtract(goals.calories, Numbers::subtract(totals.totalCalories, addedBack));
    day.protein = nutrient(totals.totalProtein, goals.protein);
    day.carbs = nutrient(totals.totalCarbs, goals.carbs);
    day.fats = nutrient(totals.totalFats, goals.fats);
    return day;
}

SummaryData DayFigures::totals(
    const QList<Food> &foods, const QList<Exercise> &exercises, qint64 walkingCalories)
{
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
    summary.burnedCaloriesByWalking = walkingCalories;
    summary.burnedCalories = Numbers::add(exerciseCalories, walkingCalories);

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
