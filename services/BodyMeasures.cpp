#include "services/BodyMeasures.h"

#include "services/Preferences.h"

namespace BodyMeasures {

Outcome save(
    Preferences &preferences, const UnitHeight &height, const UnitWeight &weight, const RecordWeight &record)
{
    using Quantity = UnitSwitches::Quantity;
    UnitSwitches switches = preferences.unitSwitches();
    const MeasurementType previous = preferences.measurementType();
    const MeasurementType chosen = height.isMetric() ? MeasurementType::metric : MeasurementType::imperial;
    const MeasurementType weightUnit
        = weight.isMetric() ? MeasurementType::metric : MeasurementType::imperial;
    const qint64 storedHeight = preferences.height();
    const qint64 storedWeight = preferences.weight();
    const qint64 storedGoal = preferences.goal();

    const qint64 heightValue = height.isMetric() ? height.cm() : height.ft() * 12 + height.in();
    const qint64 weightValue = UnitSwitches::nearest(Quantity::weight, weight.value(), weightUnit, chosen);
    const bool heightKept = heightValue == switches.shown(Quantity::height, storedHeight, previous, chosen);
    const bool weightKept = weightValue == switches.shown(Quantity::weight, storedWeight, previous, chosen);
    const bool switched = previous != chosen;

    bool recorded = false;
    if (record && (!weightKept || !switched)) {
        if (!record(weightValue, chosen))
            return Outcome { .weightRefused = true };
        recorded = true;
    }

    Outcome outcome;
    outcome.unsaved = preferences.saveTogether([&] {
        // What the user left alone is remembered as it was given; what they set, as they set it.
        const qint64 goal = switches.switchTo(Quantity::goal, storedGoal, previous, chosen);
        if (heightKept)
            switches.switchTo(Quantity::height, storedHeight, previous, chosen);
        else
            switches.keep(Quantity::height, heightValue, chosen);
        if (weightKept)
            switches.switchTo(Quantity::weight, storedWeight, previous, chosen);
        else if (weightUnit != chosen)
            switches.gave(Quantity::weight, weight.value(), weightUnit);
        else
            switches.keep(Quantity::weight, weightValue, chosen);

        preferences.setMeasurementType(chosen);
        preferences.setHeight(heightValue);
        if (switched)
            preferences.setGoal(goal);
        if (!recorded)
            preferences.setWeight(weightValue);
    });
    return outcome;
}

WalkingCalories::Body given(const Preferences &preferences)
{
    using Quantity = UnitSwitches::Quantity;
    const UnitsGiven memory = preferences.unitsGiven();
    const MeasurementType unit = preferences.measurementType();
    const GivenValue weight = UnitSwitches::given(memory, Quantity::weight, preferences.weight(), unit);
    const GivenValue height = UnitSwitches::given(memory, Quantity::height, preferences.height(), unit);
    return { weight.value, weight.unit, height.value, height.unit };
}

} // namespace BodyMeasures
