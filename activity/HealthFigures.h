#pragma once

#include "model/MeasurementType.h"

#include <QString>

#include <optional>
#include <utility>

class Preferences;

// The walking estimate and the health-score bands of the home page's activity card and
// of the food health-score page.
namespace HealthFigures {

// Kilocalories burned by walking steps, for a body of weight and height in the unit
// system (pounds and total inches when imperial, kilograms and centimetres when metric);
// the estimate of WalkingCalories::fromSteps.
qint64 caloriesBurnedFromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height);
// The same for the user's body as they gave it (BodyMeasures::body).
qint64 caloriesBurnedFromSteps(qint64 steps, const Preferences &preferences);

// The colour asset of a score's bar: red below 4, yellow 4 to 6, green from 7; the
// system grey for no score.
QString scoreBarColorName(std::optional<qint64> score);
// The filled part of the bar: score / 10 (0 without a score), not clamped; the track
// clips what goes beyond it.
double scoreBarFraction(std::optional<qint64> score);

// The verdict and explanation of a score from 1 to 10; two empty texts otherwise.
std::pair<QString, QString> bandTexts(qint64 score);

} // namespace HealthFigures
