#pragma once

#include "model/MeasurementType.h"
#include "services/BodyMeasures.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The small calculations and texts the settings pages share: weight texts, the goal
// headline, the calories-left figure and the guarded ring progress. (A person's age is
// model/Age's.)
namespace ProfileTexts {

// "kg" for metric, "lbs" for imperial.
QString weightUnit(MeasurementType type);
// "120 lbs", "72 kg".
QString weightText(MeasurementType type, qint64 weight);
// One of the body's measures as the profile pages show it, in the display unit: "155 lbs",
// "70 kg", "5 ft 6 in", "168 cm".
QString shownText(const Preferences &preferences, BodyMeasures::Quantity quantity);

// "Gain weight" above 0, "Maintain weight" at 0, "Lose weight" below.
QString goalHeadline(qint64 offset);

// consumed / goal for a macronutrient ring; 0 for a goal of 0 or less.
double shareOf(qint64 consumed, qint64 goal);

// A plan figure with its unit: grams ("150g") unless the label is exactly "Calories".
QString planValueText(const QString &label, qint64 value);

// Days of the month (28 to 31); 31 for a month outside 1 to 12.
int daysInMonth(int year, int month);

} // namespace ProfileTexts
