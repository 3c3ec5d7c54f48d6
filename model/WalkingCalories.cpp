#include "model/WalkingCalories.h"

#include "model/Numbers.h"
#include "model/UnitHeight.h"
#include "model/UnitWeight.h"

namespace WalkingCalories {

qint64 fromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height)
{
    const bool metric = unit == MeasurementType::metric;
    const qint64 kilograms = UnitWeight::toPreferredUnit(
        metric ? UnitWeight::metric(weight) : UnitWeight::imperial(weight), MeasurementType::metric);
    // An imperial height is kept as total inches.
    const qint64 centimetres
        = metric ? height : UnitHeight::imperial(height / 12, height % 12).inCentimeters().cm();
    // Left to right, exactly as written, so every caller agrees to the last digit.
    const double kcal = double(centimetres) / 100.0 * 0.414 * double(steps) / 1.34 * 3.5 * 3.5
        * double(kilograms) / 12000.0;
    return Numbers::truncateToInt64(kcal);
}

} // namespace WalkingCalories
