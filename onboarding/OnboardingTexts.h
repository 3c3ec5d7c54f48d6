#pragma once

#include "model/MeasurementType.h"
#include "services/OnboardingAnswers.h"

#include <QDateTime>
#include <QString>

enum class GoalType { cut, maintain, bulk };
QString rawValue(GoalType value);
template<> std::optional<GoalType> fromRaw<GoalType>(const QString &raw);

// The texts and small rules of the onboarding pages, apart from the pages themselves.
namespace OnboardingTexts {

// "kg" or "lbs".
QString unitText(MeasurementType unit);
// "MMMM d" in the current year, "MMMM d, yyyy" otherwise, in the given locale.
QString goalDateText(const QDateTime &goal, const QDateTime &now, const QLocale &locale);
// Days of the month (0 = January) in the Gregorian calendar.
int daysInMonth(int month, int year);

// "Loss" for an offset below 1, "Gain" otherwise.
QString lossOrGain(int goalOffset);
// "You should lose:", "You should maintain:" or "You should gain:".
QString goalHeading(int goalOffset);
// "15 lbs by March 3" while changing weight, "150 lbs" while keeping it.
QString goalAmount(int goalOffset, int weight, MeasurementType unit, const QString &dateText);
// Empty unless the plan holds the daily calorie floor (its target under the formula was
// lower): then what that means for the goal, plainly. floorCalories above
// maintenanceCalories means the plan does not lose weight at all.
QString floorNote(int goalOffset, qint64 floorCalories, qint64 maintenanceCalories, bool heldAtFloor);
// "Gain weight", "Maintain weight" or "Lose weight".
QString directionLine(int offset);
// "Losing 5 kg" / "Gaining 10 lbs", the first half of the motivation sentence.
QString motivationLead(int goalOffset);

// The weekly-rate slider of a unit.
struct RateRange
{
    double lower;
    double upper;
    QString middle;
};
RateRange rateRange(MeasurementType unit);
// 0 slow, 1 medium, 2 fast, -1 outside the slider.
int speedBand(double rate, const RateRange &range);
QString speedBandText(int band, GoalType goal);

// The ruler's value for a horizontal shift: the nearest whole number to shift / -10,
// halves away from zero.
int rulerValue(double offsetX);

} // namespace OnboardingTexts
