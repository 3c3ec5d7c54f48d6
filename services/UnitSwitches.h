#pragma once

#include "model/MeasurementType.h"
#include "services/UserDefault.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// A whole number in the unit system the user gave it in.
struct GivenValue
{
    qint64 value = 0;
    MeasurementType unit = MeasurementType::imperial;
    bool operator==(const GivenValue &) const = default;
};

// The body weight, goal weight and height as the user gave them, each in its own unit
// system (kept in the preferences under "unitsGiven"). The stored "weight", "goal2" and
// "height" are the same measures as they show in the unit of "measurementType", which the
// widget and the analytics profile read; BodyMeasures keeps the two in step.
struct UnitsGiven
{
    std::optional<GivenValue> weight;
    std::optional<GivenValue> goal;
    std::optional<GivenValue> height;
    bool operator==(const UnitsGiven &) const = default;
};

// {"weight": {"value": 145, "unit": {"imperial": {}}}, ...}; a missing or unreadable entry
// is no value.
template<> struct PreferenceCoding<UnitsGiven>
{
    static std::optional<QJsonValue> encode(const UnitsGiven &given);
    static std::optional<UnitsGiven> decode(const QJsonValue &json);
};

// The conversions of the body's measures between the unit systems: exact, for figures
// computed from them, and to the nearest whole unit, for a figure shown in the other
// system (145 lb shows as 66 kg; 66 kg given shows as 146 lb). A stored figure converted
// from a value given in the other system maps back to that value through the memory
// (UnitsGiven), so showing it in that system again gives the value itself.
struct UnitSwitches
{
    // What is converted: a body or goal weight (pounds and kilograms) or a height (total
    // inches and centimetres).
    enum class Quantity { weight, goal, height };

    // The value in `to`, without rounding: pounds and kilograms by 2.20462, inches and
    // centimetres by 0.393701.
    static double exact(Quantity quantity, double value, MeasurementType from, MeasurementType to);
    // The nearest whole unit of that, halves away from zero.
    static qint64 nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to);
    // The value the user gave for the figure `stored` (in `unit`): the remembered one when
    // `stored` is how it shows in `unit`, else `stored` itself (a figure written without
    // the memory, by an older version or a restore).
    static GivenValue given(const UnitsGiven &given, Quantity quantity, qint64 stored, MeasurementType unit);
    // The memory's entry of one quantity.
    static std::optional<GivenValue> &entry(UnitsGiven &given, Quantity quantity);
    static const std::optional<GivenValue> &entry(const UnitsGiven &given, Quantity quantity);
};
