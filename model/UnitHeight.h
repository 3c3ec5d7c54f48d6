#pragma once

#include <QtGlobal>

// A height in feet and inches, or in centimetres.
class UnitHeight
{
public:
    enum class Unit { imperial, metric };

    static UnitHeight imperial(qint64 ft, qint64 in) { return UnitHeight(Unit::imperial, ft, in, 0); }
    static UnitHeight metric(qint64 cm) { return UnitHeight(Unit::metric, 0, 0, cm); }

    Unit unit() const { return m_unit; }
    bool isMetric() const { return m_unit == Unit::metric; }
    // Feet and inches beyond the feet of an imperial height (0 for a metric one).
    qint64 ft() const { return m_ft; }
    qint64 in() const { return m_in; }
    // Centimetres of a metric height (0 for an imperial one; use inCentimeters()).
    qint64 cm() const { return m_cm; }

    // The same height as a metric value: ft x 12 + in inches / 0.393701, truncated toward zero.
    UnitHeight inCentimeters() const;

private:
    UnitHeight(Unit unit, qint64 ft, qint64 in, qint64 cm)
        : m_unit(unit)
        , m_ft(ft)
        , m_in(in)
        , m_cm(cm)
    {
    }

    Unit m_unit;
    qint64 m_ft;
    qint64 m_in;
    qint64 m_cm;
};
