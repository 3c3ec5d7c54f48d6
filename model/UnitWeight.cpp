#include "model/UnitWeight.h"

#include "model/Numbers.h"

qint64 UnitWeight::toPreferredUnit(const UnitWeight &weight, bool isMetric)
{
    if (isMetric) {
        if (weight.m_unit == Unit::metric)
            return weight.m_value;
        return Numbers::truncateToInt64(double(weight.m_value) / poundsPerKilogram);
    }
    if (weight.m_unit == Unit::imperial)
        return weight.m_value;
    // Saturates instead of overflowing for payloads no body weight reaches.
    return Numbers::truncateToInt64(double(weight.m_value) * poundsPerKilogram);
}
