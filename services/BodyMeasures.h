#pragma once

#include "model/MeasurementType.h"
#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "model/WalkingCalories.h"

#include <QString>

#include <functional>
#include <optional>

class Preferences;

// The one save of a height and weight, shared by the pages that open the
// height-and-weight page (personal details, progress).
namespace BodyMeasures {

// Logs a weight (a whole number in the given unit system) in the weight history, which
// also stores it as the weight preference; false when the store refused it.
using RecordWeight = std::function<bool(qint64 weight, MeasurementType unit)>;

// The height's unit system becomes the user's. The goal weight and every figure the user
// did not change are carried into it as UnitSwitches shows them, so a value converted at
// an earlier switch goes back to exactly what it was. A weigh-in is logged even at the
// same weight; only a switch of units that leaves the weight as it was logs nothing. The
// weight is logged before anything is written: when the store refuses it nothing changes
// and the answer is false. A weight in the other unit system than the height's is taken
// as given there and converted. The preferences are written together: when the file cannot
// take them (a full disk) none is kept and the outcome says why.
struct Outcome
{
    // The store refused the weight; `record` has said why where the user acted.
    bool weightRefused = false;
    // Why the preferences file could not take the save.
    std::optional<QString> unsaved;
};
Outcome save(
    Preferences &preferences, const UnitHeight &height, const UnitWeight &weight, const RecordWeight &record);

// The body weight and height as the user gave them, each in its own unit system: a stored
// figure converted at a switch of units counts as the value it was converted from. Every
// figure computed from the body (walking calories, an exercise's weight) starts from
// these, so a switch of the display unit alone changes none of them.
WalkingCalories::Body given(const Preferences &preferences);

} // namespace BodyMeasures
