#pragma once

#include "model/Exercise.h"
#include "model/Food.h"
#include "model/SummaryData.h"

#include <QList>
#include <QtGlobal>

// Whether the calories burned on a day go back into its budget. Home's calories card and
// the widgets do as the user's burned-calories preference says; the settings page's widget
// previews always add them.
enum class BurnedCalories {
    notAdded,
    added,
};

// As the burned-calories preference ("isBurnedCalories") says.
inline BurnedCalories burnedCaloriesAsPreferenceSays(bool isBurnedCalories)
{
    return isBurnedCalories ? BurnedCalories::added : BurnedCalories::notAdded;
}

// The day's goals: kilocalories, and grams of each macronutrient.
struct DayGoals
{
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
};

// Every figure a day shows, defined once for home, the settings previews and the widget
// program, so that all of them show the same figures for the same day. Sums and differences
// are held at the 64-bit limits instead of wrapping around: a health file may report any
// energy.
struct DayFigures
{
    // One macronutrient: grams eaten, the goal, and what is left (negative when over).
    struct Nutrient
    {
        qint64 eaten = 0;
        qint64 goal = 0;
        qint64 left = 0;

        bool over() const { return left < 0; }
        bool operator==(const Nutrient &) const = default;
    };

    qint64 goal = 0; // kilocalories
    qint64 eaten = 0;
    qint64 burned = 0; // everything burned, added to the budget or not
    qint64 left = 0; // negative when the day is over budget
    Nutrient protein;
    Nutrient carbs;
    Nutrient fats;

    bool over() const { return left < 0; }

    // The figures of a day's totals against the goals: left is the goal less what was
    // eaten less what was burned when `burned` is added (in that order, so the limits hold
    // alike everywhere); the nutrients' left is their goal less what was eaten.
    static DayFigures of(const DayGoals &goals, const SummaryData &totals, BurnedCalories burned);
    static Nutrient nutrient(qint64 eaten, qint64 goal);

    // A day's totals from its rows: each food's calories and nutrients as its row shows
    // them, each exercise's calories (by running and by lifting apart as well) plus the
    // calories burned by walking, and the average health score of the foods that have one.
    static SummaryData totals(
        const QList<Food> &foods, const QList<Exercise> &exercises, qint64 walkingCalories);

    bool operator==(const DayFigures &) const = default;
};
