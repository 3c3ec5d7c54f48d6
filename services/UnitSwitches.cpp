#include "services/UnitSwitches.h"

#include "model/Numbers.h"
#include "model/UnitWeight.h"

namespace {
constexpr double kInchesPerCentimetre = 0.393701;
}

qint64 UnitSwitches::nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return value;
    const bool toMetric = to == MeasurementType::metric;
    const double factor
        = quantity == Quantity::height ? 1.0 / kInchesPerCentimetre : 1.0 / UnitWeight::poundsPerKilogram;
    return Numbers::roundToInt64(toMetric ? double(value) * factor : double(value) / factor);
}

qint64 UnitSwitches::convert(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return value;
    const auto last = m_last.constFind(int(quantity));
    if (last != m_last.cend()) {
        // The same switch again, or the way back from its result.
        if (last->unit == from && last->value == value && last->convertedUnit == to)
            return last->converted;
        if (last->convertedUnit == from && last->converted == value && last->unit == to)
            return last->value;
    }
    const qint64 converted = nearest(quantity, value, from, to);
    m_last.insert(int(quantity), Conversion { value, from, converted, to });
    return converted;
}
