/*
 * Computes a daily calorie and macronutrient plan from the body, the activity and the weight goal.
 * calculate() takes the maintenance calories, shifts them by the weekly rate toward the goal,
 * splits the result into protein, fat and carbs, and derives the days needed. The targets stay
 * doubles until they are truncated at the end. atLeast() is a separate step that calculate() does
 * not apply.
 */
#include "settings/NutritionGoals.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCentimetresPerInch = 2.54;
constexpr double kKilogramsPerPound = 0.453592;
constexpr double kCaloriesPerPound = 3500;
constexpr double kDailyCaloriesPerWeeklyPound = 500;

double activityFactor(WorkoutAmount workouts)
{
    switch (workouts) {
    case WorkoutAmount::low:
        return 1.0;
    case WorkoutAmount::medium:
        return 1.2;
    case WorkoutAmount::high:
        return 1.375;
    }
    return 1.0;
}
} // namespace

double NutritionGoals::maintenanceCalories(
    Gender gender, WorkoutAmount workouts, qint64 age, double heightInches, double weightPounds)
{
    const double cm = heightInches * kCentimetresPerInch;
    const double kg = weightPounds * kKilogramsPerPound;
    const bool male = gender == Gender::male;
    const double base = male ? 88.362 : 447.593;
    const double perKg = male ? 13.397 : 9.247;
    const double perCm = male ? 4.799 : 3.098;
    const double perYear = male ? 5.677 : 4.33;
    const double bmr = cm * perCm + (kg * perKg + base) - perYear * double(age);
    return bmr * activityFactor(workouts);
}

NutritionGoals::Plan NutritionGoals::calculate(qint64 heightInches, Gender gender, WorkoutAmount workouts,
    qint64 age, double currentPounds, double desiredPounds, double ratePerWeek, const QDateTime &now)
{
    // The negated comparison also catches NaN, which a test for "<= 0" would let through.
    if (!(ratePerWeek > 0))
        desiredPounds = currentPounds;
    const double proteinFactor = gender == Gender::male ? 1.0 : 0.75;
    Plan plan;
    // Ten pounds at 1 pound a week take 10 * (3500 / 500) = 70 days.
    plan.days = ratePerWeek > 0 ? Numbers::truncateToInt64(
                    std::abs(currentPounds - desiredPounds) * (kCaloriesPerPound / (ratePerWeek * 500)))
                                : 0;
    // A tiny rate can give a huge count; from 2^31 days on, goalDate stays at now while days keeps
    // the number.
    plan.goalDate = plan.days > 0 && plan.days < (qint64(1) << 31) ? now.addDays(plan.days) : now;
    if (!plan.goalDate.isValid())
        plan.goalDate = now;

    const double m = maintenanceCalories(gender, workouts, age, double(heightInches), currentPounds);
    double c = m;
    if (currentPounds < desiredPounds)
        c = m + ratePerWeek * kDailyCaloriesPerWeeklyPound;
    else if (desiredPounds < currentPounds)
        c = m - ratePerWeek * kDailyCaloriesPerWeeklyPound;
    // The calorie change moves protein by 5 percent: a deficit of 500 takes off 25.
    const double p = std::ceil(proteinFactor * currentPounds) + (c - m) * 0.05;
    // Fat gets a quarter of the calories: 2000 * 0.25 / 9 is 55.6, stored as 55.
    const double f = c * 0.25 / 9;
    // Carbs get the remainder: 2000 calories with protein 150 leave (2000 - 500 - 600) / 4 = 225.
    // A large protein share can push this below zero.
    const double k = (c - (f * 9 + p * 4)) * 0.25;
    plan.goals.calories = Numbers::truncateToInt64(c);
    plan.goals.protein = Numbers::truncateToInt64(p);
    plan.goals.carbs = Numbers::truncateToInt64(k);
    plan.goals.fats = Numbers::truncateToInt64(f);
    plan.goals.maintenanceCals = Numbers::truncateToInt64(m);
    return plan;
}

NutritionGoals NutritionGoals::atLeast(qint64 minimum) const
{
    NutritionGoals raised = *this;
    raised.calories = std::max(raised.calories, minimum);
    raised.protein = std::max(raised.protein, minimum);
    raised.carbs = std::max(raised.carbs, minimum);
    raised.fats = std::max(raised.fats, minimum);
    return raised;
}
