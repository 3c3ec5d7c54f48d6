#pragma once

#include "model/MeasurementType.h"

#include <QHash>
#include <QString>

// Converts the profile's numbers when the user switches the unit system, so that a value
// the user did not change comes back exactly as it was after any number of switches:
// the conversion of the last switch is remembered with the value it came from, and
// converting that result back gives the original instead of a second rounding (145 lb
// shows as 66 kg and goes back to 145 lb, not 146). A value that is not the remembered
// result is converted to the nearest whole unit.
class UnitSwitches
{
public:
    // What is converted: a body or goal weight (pounds and kilograms) or a height (total
    // inches and centimetres).
    enum class Quantity { weight, goal, height };

    qint64 convert(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to);

    // The nearest whole unit, without remembering anything.
    static qint64 nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to);

private:
    struct Conversion
    {
        qint64 value;
        MeasurementType unit;
        qint64 converted;
        MeasurementType convertedUnit;
    };
    QHash<int, Conversion> m_last;
};
