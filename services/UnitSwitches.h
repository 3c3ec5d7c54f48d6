#pragma once

#include "model/MeasurementType.h"
#include "services/UserDefault.h"

#include <QJsonValue>
#include <QString>

#include <optional>

class Preferences;

// A whole number in the unit system the user gave it in.
struct GivenValue
{
    qint64 value = 0;
    MeasurementType unit = MeasurementType::imperial;
    bool operator==(const GivenValue &) const = default;
};

// The body weight, goal weight and height as the user last gave them where that was in
// the other unit system than the stored figure (kept in the preferences under
// "unitsGiven"). The stored "weight", "goal2" and "height" stay in the unit of
// "measurementType", as every reader of the preferences expects; these only say which
// exact value a stored figure was converted from.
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

// Converts the profile's numbers between the unit systems so that a value the user gave
// comes back exactly, also after a restart: a figure converted from a value given in the
// other system is remembered with that value, and showing it in that system again gives
// the value itself instead of a second rounding (145 lb shows as 66 kg and goes back to
// 145 lb, not 146). Any other figure is converted to the nearest whole unit. The memory
// lives in the preferences it is made over.
class UnitSwitches
{
public:
    // What is converted: a body or goal weight (pounds and kilograms) or a height (total
    // inches and centimetres).
    enum class Quantity { weight, goal, height };

    explicit UnitSwitches(Preferences &preferences);

    // The nearest whole unit, without any memory.
    static qint64 nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to);
    // The figure `value` (in `from`) in `to`: the remembered value when `value` was
    // converted from it, else the nearest whole unit.
    static qint64 shown(
        const UnitsGiven &given, Quantity quantity, qint64 value, MeasurementType from, MeasurementType to);
    qint64 shown(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to) const;
    // The value the user gave for the figure `stored` (in `unit`): the remembered one when
    // `stored` was converted from it, else `stored` itself. Figures computed from a body
    // measure start from this, so showing it in the other unit system changes none.
    static GivenValue given(const UnitsGiven &given, Quantity quantity, qint64 stored, MeasurementType unit);

    // A stored figure moving to the other unit system: the figure shown there, with the
    // stored one remembered as given unless it was itself converted from that result.
    qint64 switchTo(Quantity quantity, qint64 stored, MeasurementType from, MeasurementType to);
    // The user gave this value in this unit (a pick in the system not shown).
    void gave(Quantity quantity, qint64 value, MeasurementType unit);
    // A figure the user set in `unit`: remembered as given unless the memory already
    // holds the value it was converted from.
    void keep(Quantity quantity, qint64 value, MeasurementType unit);

private:
    void remember(Quantity quantity, const GivenValue &value);

    Preferences &m_preferences;
};
