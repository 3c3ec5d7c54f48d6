#pragma once

#include "model/MeasurementType.h"

#include <QtGlobal>

// A body weight with the unit it was entered in: whole pounds or whole kilograms.
class UnitWeight
{
public:
    enum class Unit { imperial, metric };

    // Pounds per kilogram, in both directions.
    static constexpr double poundsPerKilogram = 2.20462;

    static UnitWeight imperial(qint64 lb) { return UnitWeight(Unit::imperial, lb); }
    static UnitWeight metric(qint64 kg) { return UnitWeight(Unit::metric, kg); }

    Unit unit() const { return m_unit; }
    bool isMetric() const { return m_unit == Unit::metric; }
    // The payload: pounds for an imperial weight, kilograms for a metric one.
    qint64 value() const { return m_value; }
    qint64 lb() const { return m_unit == Unit::imperial ? m_value : 0; }
    qint64 kg() const { return m_unit == Unit::metric ? m_value : 0; }

    // The weight as a whole number in the preferred unit (kilograms when isMetric, pounds
    // otherwise). A value already in that unit comes back unchanged; a converted one is
    // truncated toward zero, never rounded. The caller passes the measurementType preference.
    static qint64 toPreferredUnit(const UnitWeight &weight, bool isMetric);
    static qint64 toPreferredUnit(const UnitWeight &weight, MeasurementType preferred)
    {
        return toPreferredUnit(weight, preferred == MeasurementType::metric);
    }

private:
    UnitWeight(Unit unit, qint64 value)
        : m_unit(unit)
        , m_value(value)
    {
    }

    Unit m_unit;
    qint64 m_value;
};
