#include "settings/GoalRegeneration.h"

#include "model/Numbers.h"
#include "settings/ProfileTexts.h"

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

MeasurementType unitOf(const UnitWeight &weight)
{
    return weight.isMetric() ? MeasurementType::metric : MeasurementType::imperial;
}

double pounds(qint64 value, MeasurementType unit)
{
    if (unit == MeasurementType::imperial)
        return double(value);
    return double(Numbers::truncateToInt64(double(value) * UnitWeight::poundsPerKilogram));
}
} // namespace

qint64 weightInStoredUnit(const RegenerationProfile &profile, const NewGoalData &data)
{
    return UnitSwitches::shown(profile.given, UnitSwitches::Quantity::weight, data.weight.value(),
        unitOf(data.weight), profile.measurementType);
}

std::optional<qint64> weightToRecord(const RegenerationProfile &profile, const NewGoalData &data)
{
    const qint64 inStoredUnit = weightInStoredUnit(profile, data);
    if (inStoredUnit == profile.weight)
        return std::nullopt;
    return inStoredUnit;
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
    const qint64 age = std::max<qint64>(0, ProfileTexts::wholeYears(profile.birthday, now, zone));
    const qint64 heightInches = profile.measurementType == MeasurementType::imperial
        ? profile.height
        : Numbers::truncateToInt64(double(profile.height) * kInchesPerCentimetre);
    const double weightPounds = pounds(weightInStoredUnit(profile, data), profile.measurementType);
    const double goalPounds
        = data.goalWeight ? pounds(*data.goalWeight, profile.measurementType) : weightPounds;
    const double ratePounds = profile.measurementType == MeasurementType::metric
        ? data.rate * UnitWeight::poundsPerKilogram
        : data.rate;
    const NutritionGoals::Result result = NutritionGoals::calculate(int(heightInches), profile.gender,
        data.workoutAmount.value_or(WorkoutAmount::low), int(age), weightPounds, goalPounds, ratePounds, now);
    return atLeast(result.plan, 1);
}

} // namespace GoalRegeneration
