/*
 * Converts feet and inches to whole centimetres.
 */
#include "model/UnitHeight.h"

#include "model/Numbers.h"

namespace {
constexpr double kInchesPerCentimetre = 0.393701;
}

UnitHeight UnitHeight::inCentimeters() const
{
    if (m_unit == Unit::metric)
        return *this;
    const double inches = double(m_ft) * 12.0 + double(m_in);
    // 5 ft 10 in is 70 inches, about 177.8, so 177 cm.
    return metric(Numbers::truncateToInt64(inches / kInchesPerCentimetre));
}
