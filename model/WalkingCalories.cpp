#include "model/WalkingCalories.h"

#include "model/Numbers.h"
#include "model/UnitHeight.h"
#include "model/UnitWeight.h"

namespace WalkingCalories {

qint64 Body::kilograms() const
{
    return UnitWeight::toPreferredUnit(
        weightUnit == MeasurementType::metric ? UnitWeight::metric(weight) : UnitWeight::imperial(weight),
        MeasurementType::metric);
}

qint64 Body::centimetres() const
{
    // An imperial height is kept as total inches.
    return heightUnit == MeasurementType::metric
        ? height
        : UnitHeight::imperial(height / 12, height % 12).inCentimeters().cm();
}

qint64 fromSteps(qint64 steps, const Body &body)
{
    // Left to right, exactly as written, so every caller agrees to the last digit.
    const double kcal = double(body.centimetres()) / 100.0 * 0.414 * double(steps) / 1.34 * 3.5 * 3.5
        * double(body.kilograms()) / 12000.0;
    return Numbers::truncateToInt64(kcal);
}

qint64 fromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height)
{
    return fromSteps(steps, Body::in(unit, weight, height));
}

} // namespace WalkingCalories
