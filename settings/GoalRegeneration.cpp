/*
 * Turns the questionnaire's answers and the stored profile into new nutrition goals. goals()
 * brings height, weight, goal weight and rate to inches and pounds, runs the formula and raises
 * its result with atLeast(). weightToRecord() separately decides whether the answered weight is
 * new. The functions compute from their arguments alone and store nothing.
 */
#include "settings/GoalRegeneration.h"

#include "model/Age.h"
#include "model/Numbers.h"

#include <algorithm>

QString NewGoalData::description() const
{
    return QStringLiteral("NewGoalData(weight: %1 %2, workoutAmount: %3, rate: %4, goalWeight: %5)")
        .arg(weight.value())
        .arg(weight.isMetric() ? QStringLiteral("kg") : QStringLiteral("lb"))
        .arg(workoutAmount ? rawValue(*workoutAmount) : QStringLiteral("nil"))
        .arg(rate)
        .arg(goalWeight ? QString::number(*goalWeight) : QStringLiteral("nil"));
}

namespace GoalRegeneration {

namespace {
constexpr double kInchesPerCentimetre = 0.393701;

GivenValue given(const UnitWeight &weight)
{
    return { weight.value(), weight.isMetric() ? MeasurementType::metric : MeasurementType::imperial };
}

double pounds(const GivenValue &weight)
{
    if (weight.unit == MeasurementType::imperial)
        return double(weight.value);
    return double(Numbers::truncateToInt64(double(weight.value) * UnitWeight::poundsPerKilogram));
}

double inches(const GivenValue &height)
{
    if (height.unit == MeasurementType::imperial)
        return double(height.value);
    // The fraction is dropped, not rounded: 180 cm gives 70.87, which becomes 70 inches.
    return double(Numbers::truncateToInt64(double(height.value) * kInchesPerCentimetre));
}
} // namespace

std::optional<GivenValue> weightToRecord(const RegenerationProfile &profile, const NewGoalData &data)
{
    const GivenValue answered = given(data.weight);
    if (answered == profile.body.weight)
        return std::nullopt;
    return answered;
}

NutritionGoals atLeast(const NutritionGoals &goals, qint64 minimum)
{
    NutritionGoals raised = goals;
    raised.calories = std::max(raised.calories, minimum);
    raised.protein = std::max(raised.protein, minimum);
    raised.carbs = std::max(raised.carbs, minimum);
    raised.fats = std::max(raised.fats, minimum);
    return raised;
}

NutritionGoals goals(
    const RegenerationProfile &profile, const NewGoalData &data, const QDateTime &now, const QTimeZone &zone)
{
    const qint64 age = std::max<qint64>(0, Age::inWholeYears(profile.birthday, now, zone));
    const GivenValue weight = given(data.weight);
    const double weightPounds = pounds(weight);
    // The goal weight is a whole number in the profile's unit, so the current weight is compared
    // as shown in that unit. Comparing in pounds could turn a conversion remainder into a small
    // planned change.
    const bool keepsWeight = !data.goalWeight
        || *data.goalWeight
            == BodyMeasures::shownIn(BodyMeasures::Quantity::weight, weight, profile.measurementType);
    // Reusing weightPounds makes the current and the desired weight exactly equal when no change
    // is planned.
    const double goalPounds
        = keepsWeight ? weightPounds : pounds(GivenValue { *data.goalWeight, profile.measurementType });
    // The rate keeps its fraction, unlike the weights.
    const double ratePounds = profile.measurementType == MeasurementType::metric
        ? data.rate * UnitWeight::poundsPerKilogram
        : data.rate;
    // Unanswered workouts count as low.
    const NutritionGoals::Result result = NutritionGoals::calculate(int(inches(profile.body.height)),
        profile.gender, data.workoutAmount.value_or(WorkoutAmount::low), int(age), weightPounds, goalPounds,
        ratePounds, now);
    return atLeast(result.plan, 1);
}

} // namespace GoalRegeneration
