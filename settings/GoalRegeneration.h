#pragma once

#include "model/MeasurementType.h"
#include "model/UnitWeight.h"
#include "onboarding/NutritionGoals.h"
#include "services/OnboardingAnswers.h"
#include "services/UnitSwitches.h"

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
    qint64 height = 0; // total inches (imperial) or centimetres (metric)
    qint64 weight = 0; // in the stored unit system
    MeasurementType measurementType = MeasurementType::imperial;
    QDateTime birthday;
    Gender gender = Gender::male;
    // The values the stored figures were converted from (UnitSwitches).
    UnitsGiven given;
};

// New nutrition goals from the questionnaire's answers and the stored profile.
namespace GoalRegeneration {

// Each of the four targets raised to at least minimum (the maintenance figure is kept).
NutritionGoals atLeast(const NutritionGoals &goals, qint64 minimum);

// The answered weight in the stored unit system, as the questionnaire shows it
// (UnitSwitches::shown): the one figure both the weight to record and the plan start from.
qint64 weightInStoredUnit(const RegenerationProfile &profile, const NewGoalData &data);

// The weight to record, in the stored unit system; none when it equals the stored weight.
std::optional<qint64> weightToRecord(const RegenerationProfile &profile, const NewGoalData &data);

// The formula's inputs converted to inches, pounds and pounds per week (truncating, as
// the stored figures are estimates anyway), the age never below 0, and every goal at
// least 1. The weight and the goal weight are both taken in the stored unit system and
// converted by one rule, so a goal equal to the weight shown plans no change.
NutritionGoals goals(
    const RegenerationProfile &profile, const NewGoalData &data, const QDateTime &now, const QTimeZone &zone);

} // namespace GoalRegeneration
