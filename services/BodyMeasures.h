#pragma once

#include "model/MeasurementType.h"
#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "model/WalkingCalories.h"
#include "services/UnitSwitches.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class Preferences;

// The user's body: the one place every figure computed from the weight, the height or the
// goal weight reads them, and the one place that writes them. Each is kept as the user
// gave it, a whole number in the unit system it was given in (a weight picked in pounds
// stays 155 lb when the display switches to kilograms). A figure converts it once, exactly,
// and applies its own rounding only inside its own formula; a figure shown in a unit
// system shows the value itself where it was given there and the nearest whole unit
// otherwise, the same on every page. The stored "weight", "goal2" and "height" follow as
// the body shows in the display unit, for the widget and the analytics profile.
namespace BodyMeasures {

using Quantity = UnitSwitches::Quantity;

// A measure in a unit system, without rounding.
double exactIn(Quantity quantity, const GivenValue &measure, MeasurementType unit);
// A measure as it shows in a unit system: the value itself in the system it was given in,
// else the nearest whole unit (70 kg shows as 154 lb, 155 lb as 70 kg).
qint64 shownIn(Quantity quantity, const GivenValue &measure, MeasurementType unit);

struct Body
{
    GivenValue weight; // pounds or kilograms
    GivenValue height; // total inches or centimetres
    GivenValue goal; // pounds or kilograms

    const GivenValue &measure(Quantity quantity) const;
    double exact(Quantity quantity, MeasurementType unit) const
    {
        return exactIn(quantity, measure(quantity), unit);
    }
    qint64 shown(Quantity quantity, MeasurementType unit) const
    {
        return shownIn(quantity, measure(quantity), unit);
    }
    // The walking estimate's body, which counts whole kilograms and centimetres itself.
    WalkingCalories::Body walking() const { return { weight.value, weight.unit, height.value, height.unit }; }

    bool operator==(const Body &) const = default;
};

// The body as the user gave it.
Body body(const Preferences &preferences);

// Writes, each to be made inside one save of the caller (Preferences::saveTogether):
// A measure the user gave, in its own unit system.
void set(Preferences &preferences, Quantity quantity, const GivenValue &measure);
// A goal weight set in the display unit: one equal to the goal as it shows there is the
// goal left as it was, which keeps the value it was given as.
void setGoal(Preferences &preferences, qint64 shownGoal);
// The display unit: the body stays as given, the stored figures follow it.
void setUnit(Preferences &preferences, MeasurementType unit);

// Logs a weigh-in (a whole number in the unit system it was given in) in the weight
// history, which also sets it as the body's weight; false when the store refused it.
using RecordWeight = std::function<bool(qint64 weight, MeasurementType unit)>;

// What the user set on the height-and-weight page's wheels, each in the unit system of
// the wheel it was set on (a weight turned on the kilogram wheel and shown afterwards in
// pounds is given in kilograms); none for a wheel the user left as the page showed it.
struct Picks
{
    std::optional<GivenValue> height;
    std::optional<GivenValue> weight;
};

// The one save of the height-and-weight page, shared by the pages that open it (personal
// details, progress). The height's unit system becomes the display unit. A weight set on a
// wheel is a weigh-in of that value as given, also at the weight shown; a weight in the
// other unit system than the height's is given there; a save that leaves the weight as
// shown is a weigh-in at the body's weight, unless it switches units, which logs nothing.
// A height set on a wheel, or one other than shown, is the new height; the goal and every
// measure the user left alone stay as given. The weight is logged before anything is
// written: when the store refuses it nothing changes. The preferences are written
// together: when the file cannot take them (a full disk) none is kept and the outcome
// says why.
struct Outcome
{
    // The store refused the weight; `record` has said why where the user acted.
    bool weightRefused = false;
    // Why the preferences file could not take the save.
    std::optional<QString> unsaved;
};
Outcome save(Preferences &preferences, const UnitHeight &height, const UnitWeight &weight, const Picks &picks,
    const RecordWeight &record);

// The page's answer in the form QML hands it over: the height {"cm": n} or {"ft": n,
// "in": n}, the weight {"kg": n} or {"lb": n}, the picks {"height": {"value": n,
// "metric": bool}, "weight": {...}}, either missing.
UnitHeight heightFromVariant(const QVariantMap &height);
UnitWeight weightFromVariant(const QVariantMap &weight);
Picks picksFromVariant(const QVariantMap &picks);
QVariantMap toVariant(const UnitHeight &height);
QVariantMap toVariant(const UnitWeight &weight);
QVariantMap toVariant(const Picks &picks);

} // namespace BodyMeasures
