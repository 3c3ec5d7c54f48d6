/*
 * Computes a daily calorie target, its split into protein, fat and carbohydrate, and the date the
 * goal weight is reached. Maintenance calories come first, the weekly pace moves them up or down
 * by 500 a day per pound, and a minimum then limits the result. Date and split both use the
 * limited figure, so the order of these steps matters.
 */
#include "services/NutritionGoals.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Coefficients
{
    double base;
    double perKilogram;
    double perCentimetre;
    double perYear;
};

Coefficients coefficients(Gender gender)
{
    // Any value other than male takes the second set; calculate() splits its protein factor the
    // same way.
    if (gender == Gender::male)
        return { 88.362, 13.397, 4.799, 5.677 };
    return { 447.593, 9.247, 3.098, 4.33 };
}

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

qint64 truncated(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

double NutritionGoals::maintenanceCalories(
    Gender gender, WorkoutAmount workouts, int age, double heightInches, double weightPounds)
{
    const double centimetres = heightInches * 2.54;
    const double kilograms = weightPounds * 0.453592;
    const Coefficients c = coefficients(gender);
    // A man of 30, 70 in and 155 lb gets about 1713 here, and about 2056 after the medium factor
    // of 1.2.
    const double bmr = centimetres * c.perCentimetre + (kilograms * c.perKilogram + c.base) - c.perYear * age;
    return bmr * activityFactor(workouts);
}

qint64 NutritionGoals::daysToGoal(double weightPounds, double desiredPounds, double poundsPerWeek)
{
    // Written as a negation so that NaN also ends here; zero would otherwise divide by zero below.
    if (!(poundsPerWeek > 0))
        return 0;
    // 10 lb at 1 lb a week is 10 * (3500 / 500) = 70 days.
    return truncated(std::abs(weightPounds - desiredPounds) * (3500.0 / (poundsPerWeek * 500.0)));
}

NutritionGoals::Result NutritionGoals::calculate(int heightInches, Gender gender, WorkoutAmount workouts,
    int age, double weightPounds, double desiredPounds, double poundsPerWeek, const QDateTime &now)
{
    const bool moving = poundsPerWeek > 0 && weightPounds != desiredPounds;
    const double proteinFactor = gender == Gender::male ? 1.0 : 0.75;

    const double maintenance
        = maintenanceCalories(gender, workouts, age, static_cast<double>(heightInches), weightPounds);
    double calories = maintenance;
    if (moving && weightPounds < desiredPounds)
        calories = maintenance + poundsPerWeek * 500.0;
    else if (moving && desiredPounds < weightPounds)
        calories = maintenance - poundsPerWeek * 500.0;
    // Noted before the next line raises the figure, which would hide that the minimum applied.
    const bool floored = calories < minimumCalories;
    calories = std::max(calories, minimumCalories);

    // The date follows the daily change the plan really makes: once the floor has raised
    // it, that is the floor's distance from maintenance, and a plan that no longer moves
    // towards the goal does not reach it at all (no date).
    QDateTime goalDate;
    if (!floored || !moving) {
        goalDate = now.addDays(daysToGoal(weightPounds, desiredPounds, poundsPerWeek));
        // A date beyond the range QDateTime can hold falls back to now.
        if (!goalDate.isValid())
            goalDate = now;
    } else if (const double change = (calories - maintenance) * (desiredPounds > weightPounds ? 1 : -1);
               change > 0) {
        // The change counts as positive towards the goal. If the minimum lies 200 below
        // maintenance, losing 10 lb takes 10 * 3500 / 200 = 175 days.
        const double days = std::abs(weightPounds - desiredPounds) * 3500.0 / change;
        // A tiny change gives a huge number of days; the limit is tested before the cast, and
        // beyond it the date stays invalid.
        if (days < double(std::numeric_limits<int>::max()))
            goalDate = now.addDays(truncated(days));
    }

    // A deficit lowers protein: a man of 155 lb eating 500 below maintenance gets 155 - 25 = 130
    // g.
    const double protein = std::ceil(proteinFactor * weightPounds) + (calories - maintenance) * 0.05;
    const double fats = calories * 0.25 / 9.0;
    // Carbohydrate takes what is left, at 4 calories a gram: 2000 calories with 500 from fat and
    // 130 g of protein leave 980, or 245 g.
    const double carbs = (calories - (fats * 9.0 + protein * 4.0)) * 0.25;

    Result result;
    result.plan.calories = truncated(calories);
    result.plan.protein = std::max<qint64>(truncated(protein), 0);
    // Protein and fat can use up more than the calories, which would make this negative.
    result.plan.carbs = std::max<qint64>(truncated(carbs), 0);
    result.plan.fats = std::max<qint64>(truncated(fats), 0);
    result.plan.maintenanceCals = truncated(maintenance);
    result.goalDate = goalDate;
    result.heldAtFloor = floored;
    return result;
}
