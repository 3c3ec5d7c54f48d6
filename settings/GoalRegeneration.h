#pragma once

#include "model/MeasurementType.h"
#include "model/UnitWeight.h"
#include "services/BodyMeasures.h"
#include "services/NutritionGoals.h"
#include "services/OnboardingAnswers.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The answers the goal questionnaire hands back: the body weight in the unit it was
// entered in, the workouts, the weekly rate in the stored unit system per week, and the
// goal weight in the stored unit system.
struct NewGoalData
{
    UnitWeight weight = UnitWeight::imperial(0);
    std::optional<WorkoutAmount> workoutAmount;
    double rate = 1.0;
    std::optional<qint64> goalWeight;

    QString description() const;
};

// What the regeneration reads from the stored profile.
struct RegenerationProfile
{
    // The weight and height as the user gave them.
    BodyMeasures::Body body;
    // The display unit, in which the questionnaire's goal weight and rate are given.
    MeasurementType measurementType = MeasurementType::imperial;
    QDateTime birthday;
    Gender gender = Gender::male;
};

// New nutrition goals from the questionnaire's answers and the stored profile.
namespace GoalRegeneration {

// Each of the four targets raised to at least minimum (the maintenance figure is kept).
NutritionGoals atLeast(const NutritionGoals &goals, qint64 minimum);

// The weight to record, as the user gave it; none when it is the body's weight.
std::optional<GivenValue> weightToRecord(const RegenerationProfile &profile, const NewGoalData &data);

// The formula's inputs in inches, pounds and pounds per week: the height and the weight
// as given, converted once from centimetres and kilograms (truncated, as the formula's
// callers convert), the age never below 0, and every goal at least 1. A goal weight equal
// to the weight as the questionnaire shows it plans no change.
NutritionGoals goals(
    const RegenerationProfile &profile, const NewGoalData &data, const QDateTime &now, const QTimeZone &zone);

} // namespace GoalRegeneration
