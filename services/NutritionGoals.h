#pragma once

#include "services/OnboardingAnswers.h"

#include <QDateTime>

// The personal daily plan and its formula: maintenance calories from the revised
// Harris-Benedict basal rate times an activity factor, and the plan that moves a person
// from the current to the desired weight at a weekly rate. Imperial units only (inches,
// pounds, pounds per week): callers convert first. Used by the onboarding and by the
// settings' goal regeneration; depends on nothing but the answer types.
struct NutritionGoals
{
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
    qint64 maintenanceCals = 0;

    // The lowest daily calorie target a plan ever gives: a steep loss rate on a small
    // maintenance value would otherwise give a target near or below zero.
    static constexpr double minimumCalories = 1000.0;

    struct Result;

    // kcal per day, fraction kept.
    static double maintenanceCalories(
        Gender gender, WorkoutAmount workouts, int age, double heightInches, double weightPounds);

    // The plan and the date the goal is reached, counted in calendar days from now. A
    // rate of zero or below cannot reach any goal: it gives the maintenance plan and now.
    // A loss plan raised to the calorie floor is dated by the deficit that is left, and
    // has no date (an invalid one) when the floor leaves no deficit.
    static Result calculate(int heightInches, Gender gender, WorkoutAmount workouts, int age,
        double weightPounds, double desiredPounds, double poundsPerWeek, const QDateTime &now);

    // Whole days to move weightPounds to desiredPounds at poundsPerWeek (3500 kcal per
    // pound, 500 kcal a day per pound of weekly rate), truncated.
    static qint64 daysToGoal(double weightPounds, double desiredPounds, double poundsPerWeek);

    bool operator==(const NutritionGoals &) const = default;
};

struct NutritionGoals::Result
{
    NutritionGoals plan;
    QDateTime goalDate;
    // The formula's target was under minimumCalories and the plan holds the floor instead.
    bool heldAtFloor = false;
};
