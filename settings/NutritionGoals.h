#pragma once

#include "services/OnboardingAnswers.h"

#include <QDateTime>
#include <QtGlobal>

// The personal daily plan: calorie and macronutrient targets with the calories that keep
// the current weight, and the formula that derives them from the body and the goal. The
// formula works in inches, pounds and pounds per week only; callers convert first.
struct NutritionGoals
{
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
    qint64 maintenanceCals = 0;

    struct Plan;

    // Basal metabolic rate (revised Harris-Benedict) times the activity factor, in kcal a
    // day with its fraction kept.
    static double maintenanceCalories(
        Gender gender, WorkoutAmount workouts, qint64 age, double heightInches, double weightPounds);

    // The plan that moves the weight from currentPounds to desiredPounds at ratePerWeek
    // pounds a week, and the day the goal is reached counted from now. The rate must be
    // above zero whenever the two weights differ; with a rate of zero or below the
    // weights are taken as equal (the maintenance plan, reached now) instead of dividing
    // by zero.
    static Plan calculate(qint64 heightInches, Gender gender, WorkoutAmount workouts, qint64 age,
        double currentPounds, double desiredPounds, double ratePerWeek, const QDateTime &now);

    // Each of the four targets raised to at least minimum (the maintenance figure is kept).
    NutritionGoals atLeast(qint64 minimum) const;

    bool operator==(const NutritionGoals &) const = default;
};

struct NutritionGoals::Plan
{
    NutritionGoals goals;
    qint64 days = 0;
    QDateTime goalDate;
};
