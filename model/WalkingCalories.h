#pragma once

#include "model/MeasurementType.h"

#include <QtGlobal>

// The estimate of kilocalories burned by walking, shared by the home page's day summary,
// the activity card, the calorie-goal check and the widgets, so that all of them show the
// same figure for the same steps.
namespace WalkingCalories {

// Kilocalories burned by walking `steps` for a body of `weight` and `height` in the unit
// system `unit`: pounds and total inches when imperial, kilograms and centimetres when
// metric. Imperial values are first converted to whole kilograms and centimetres
// (truncated), then the exercise formula at MET 3.5 runs over a walking time of
// (height in m x 0.414 x steps / 1.34) seconds, evaluated left to right in double
// precision and truncated toward zero. Nothing is clamped: 0 steps, a height of 0 or a
// weight of 0 give 0.
qint64 fromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height);

} // namespace WalkingCalories
