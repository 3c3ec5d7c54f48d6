/*
 * Keeps each measure in two forms in the preferences: as the user gave it, with its unit, and as a
 * whole number in the display unit. body() reads both forms, set() writes both, and setGoal(),
 * setUnit() and save() build on these two. Since the whole numbers carry no unit of their own, the
 * display unit and the numbers have to change together.
 */
#include "services/BodyMeasures.h"

#include "services/Preferences.h"

namespace BodyMeasures {

namespace {
// The measures setUnit() rewrites; one left out would keep its stored figure in the old unit.
constexpr Quantity kQuantities[] = { Quantity::weight, Quantity::goal, Quantity::height };

qint64 stored(const Preferences &preferences, Quantity quantity)
{
    switch (quantity) {
    case Quantity::weight:
        return preferences.weight();
    case Quantity::goal:
        return preferences.goal();
    case Quantity::height:
        break;
    }
    return preferences.height();
}

void store(Preferences &preferences, Quantity quantity, qint64 figure)
{
    switch (quantity) {
    case Quantity::weight:
        preferences.setWeight(figure);
        return;
    case Quantity::goal:
        preferences.setGoal(figure);
        return;
    case Quantity::height:
        preferences.setHeight(figure);
        return;
    }
}

MeasurementType unitOf(bool metric)
{
    return metric ? MeasurementType::metric : MeasurementType::imperial;
}

std::optional<GivenValue> pickFromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    // The key's presence makes a pick, so a value of 0 is still one, while an invalid variant
    // becomes an empty map and gives none. A missing "metric" reads as false, that is imperial.
    if (!map.contains(QStringLiteral("value")))
        return std::nullopt;
    return GivenValue { map.value(QStringLiteral("value")).toLongLong(),
        unitOf(map.value(QStringLiteral("metric")).toBool()) };
}

QVariant pickToVariant(const std::optional<GivenValue> &pick)
{
    if (!pick)
        return {};
    return QVariantMap { { QStringLiteral("value"), pick->value },
        { QStringLiteral("metric"), pick->unit == MeasurementType::metric } };
}
} // namespace

double exactIn(Quantity quantity, const GivenValue &measure, MeasurementType unit)
{
    return UnitSwitches::exact(quantity, double(measure.value), measure.unit, unit);
}

qint64 shownIn(Quantity quantity, const GivenValue &measure, MeasurementType unit)
{
    return UnitSwitches::nearest(quantity, measure.value, measure.unit, unit);
}

const GivenValue &Body::measure(Quantity quantity) const
{
    switch (quantity) {
    case Quantity::weight:
        return weight;
    case Quantity::goal:
        return goal;
    case Quantity::height:
        break;
    }
    return height;
}

Body body(const Preferences &preferences)
{
    const UnitsGiven memory = preferences.unitsGiven();
    const MeasurementType unit = preferences.measurementType();
    const auto given = [&](Quantity quantity) {
        // The stored figure is passed on as being in the current display unit, which holds only
        // while every change of unit also rewrites the figures.
        return UnitSwitches::given(memory, quantity, stored(preferences, quantity), unit);
    };
    return { given(Quantity::weight), given(Quantity::height), given(Quantity::goal) };
}

void set(Preferences &preferences, Quantity quantity, const GivenValue &measure)
{
    UnitsGiven memory = preferences.unitsGiven();
    std::optional<GivenValue> &slot = UnitSwitches::entry(memory, quantity);
    // The slot belongs to the local copy, so a change reaches the preferences only through
    // setUnitsGiven(); an equal measure skips that write.
    if (slot != measure) {
        slot = measure;
        preferences.setUnitsGiven(memory);
    }
    // Runs even when the given measure did not change, because the display unit may have: 155 lb
    // stays as given while the stored weight goes from 155 to 70 after a switch to metric.
    store(preferences, quantity, shownIn(quantity, measure, preferences.measurementType()));
}

void setGoal(Preferences &preferences, qint64 shownGoal)
{
    const MeasurementType unit = preferences.measurementType();
    // With a goal given as 155 lb and a metric display, the goal shows as 70: setting 70 keeps 155
    // lb, setting 71 makes it 71 kg.
    const GivenValue goal = body(preferences).goal;
    set(preferences, Quantity::goal,
        shownIn(Quantity::goal, goal, unit) == shownGoal ? goal : GivenValue { shownGoal, unit });
}

void setUnit(Preferences &preferences, MeasurementType unit)
{
    // Must be read before the unit changes: afterwards body() would take a stored 70 that means
    // kilograms as 70 pounds.
    const Body before = body(preferences);
    preferences.setMeasurementType(unit);
    for (const Quantity quantity : kQuantities)
        set(preferences, quantity, before.measure(quantity));
}

// Works in three steps: decide the new height and the weigh-in against the body as it was, log the
// weigh-in, then write the preferences in one go. Logging comes before the writing so that a
// refusal can return with the preferences untouched by this method.
Outcome save(Preferences &preferences, const UnitHeight &height, const UnitWeight &weight, const Picks &picks,
    const RecordWeight &record)
{
    // Taken before record() runs, since that call may change the stored weight.
    const Body before = body(preferences);
    const MeasurementType chosen = unitOf(height.isMetric());
    const bool switched = preferences.measurementType() != chosen;
    // Heights are compared and kept as one number: 5 ft 10 in becomes 5 * 12 + 10 = 70 inches.
    const GivenValue heightShown { height.isMetric() ? height.cm() : height.ft() * 12 + height.in(), chosen };
    const GivenValue weightShown { weight.value(), unitOf(weight.isMetric()) };

    // A pick wins, then the old height if the page still shows it, then the page's figure. A body
    // of 70 in shows as 178 cm: 178 coming back unpicked keeps 70 in, while 180 becomes 180 cm.
    GivenValue newHeight = heightShown;
    if (picks.height)
        newHeight = *picks.height;
    else if (heightShown.value == before.shown(Quantity::height, chosen))
        newHeight = before.height;

    // The weigh-in, if any: what the user set, else the weight as they left it.
    std::optional<GivenValue> weighIn = weightShown;
    // For a body of 70 kg left alone, a page that stays metric logs 70 kg again, and one switched
    // to imperial, showing 154 lb, logs nothing. A weight in another unit than the height's skips
    // this comparison and is logged as shown.
    if (picks.weight)
        weighIn = *picks.weight;
    else if (weightShown.unit == chosen && weightShown.value == before.shown(Quantity::weight, chosen))
        weighIn = switched ? std::nullopt : std::optional<GivenValue>(before.weight);

    bool recorded = false;
    // Without a record function nothing is logged, and the weight is written with the other
    // preferences below.
    if (weighIn && record) {
        if (!record(weighIn->value, weighIn->unit))
            return Outcome { .weightRefused = true };
        recorded = true;
    }

    Outcome outcome;
    outcome.unsaved = preferences.saveTogether([&] {
        // Reads the body again instead of using the earlier copy, so a weight that record() has
        // just set is carried into the new unit rather than overwritten.
        setUnit(preferences, chosen);
        set(preferences, Quantity::height, newHeight);
        if (weighIn && !recorded)
            set(preferences, Quantity::weight, *weighIn);
    });
    return outcome;
}

UnitHeight heightFromVariant(const QVariantMap &height)
{
    // The "cm" key alone decides the system. Missing numbers read as 0, so an empty map is 0 ft 0
    // in.
    if (height.contains(QStringLiteral("cm")))
        return UnitHeight::metric(height.value(QStringLiteral("cm")).toLongLong());
    return UnitHeight::imperial(
        height.value(QStringLiteral("ft")).toLongLong(), height.value(QStringLiteral("in")).toLongLong());
}

UnitWeight weightFromVariant(const QVariantMap &weight)
{
    if (weight.contains(QStringLiteral("kg")))
        return UnitWeight::metric(weight.value(QStringLiteral("kg")).toLongLong());
    return UnitWeight::imperial(weight.value(QStringLiteral("lb")).toLongLong());
}

Picks picksFromVariant(const QVariantMap &picks)
{
    return { pickFromVariant(picks.value(QStringLiteral("height"))),
        pickFromVariant(picks.value(QStringLiteral("weight"))) };
}

QVariantMap toVariant(const UnitHeight &height)
{
    if (height.isMetric())
        return { { QStringLiteral("cm"), height.cm() } };
    return { { QStringLiteral("ft"), height.ft() }, { QStringLiteral("in"), height.in() } };
}

QVariantMap toVariant(const UnitWeight &weight)
{
    if (weight.isMetric())
        return { { QStringLiteral("kg"), weight.kg() } };
    return { { QStringLiteral("lb"), weight.lb() } };
}

QVariantMap toVariant(const Picks &picks)
{
    // A wheel without a pick gets no key at all, which picksFromVariant() reads back as none.
    QVariantMap map;
    if (picks.height)
        map.insert(QStringLiteral("height"), pickToVariant(picks.height));
    if (picks.weight)
        map.insert(QStringLiteral("weight"), pickToVariant(picks.weight));
    return map;
}

} // namespace BodyMeasures
