#pragma once

#include "model/MeasurementType.h"

#include <QtGlobal>

// The estimate of kilocalories burned by walking, shared by the home page's day summary,
// the activity card, the calorie-goal check and the widgets, so that all of them show the
// same figure for the same steps.
namespace WalkingCalories {

// A body's weight and height, each in the unit system it was given in: pounds or
// kilograms, total inches or centimetres. The two may differ (a weight typed in pounds,
// a height picked in centimetres).
struct Body
{
    qint64 weight = 0;
    MeasurementType weightUnit = MeasurementType::imperial;
    qint64 height = 0;
    MeasurementType heightUnit = MeasurementType::imperial;

    // Both in one unit system.
    static Body in(MeasurementType unit, qint64 weight, qint64 height)
    {
        return { weight, unit, height, unit };
    }
    // Whole kilograms and centimetres: pounds / 2.20462 and total inches split into feet
    // and inches, then / 0.393701, each truncated toward zero.
    qint64 kilograms() const;
    qint64 centimetres() const;

    bool operator==(const Body &) const = default;
};

// Kilocalories burned by walking `steps`: the exercise formula at MET 3.5 over a walking
// time of (height in m x 0.414 x steps / 1.34) seconds for the body's whole kilograms and
// centimetres, evaluated left to right in double precision and truncated toward zero.
// Nothing is clamped: 0 steps, a height of 0 or a weight of 0 give 0.
qint64 fromSteps(qint64 steps, const Body &body);
// The same for a weight and height both in the unit system `unit`.
qint64 fromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height);

} // namespace WalkingCalories
