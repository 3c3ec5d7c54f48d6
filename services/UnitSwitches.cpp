/*
 * Converts body weights and heights between metric and imperial, and codes the user's own figures
 * as JSON for the preferences. Rounding to whole units loses information, so a converted figure
 * can't be relied on to convert back. given() therefore runs the remembered value forward through
 * nearest() and trusts it only when the result equals the stored figure.
 */
#include "services/UnitSwitches.h"

#include "model/Numbers.h"
#include "model/UnitWeight.h"

#include <QJsonObject>

namespace {
constexpr double kInchesPerCentimetre = 0.393701;

// The order must match the entries array in encode() and the indices in decode(), or a quantity
// would be stored under another's key.
const char *const kGivenKeys[] = { "weight", "goal", "height" };

std::optional<GivenValue> decodeGiven(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue value = object.value(QLatin1String("value"));
    const std::optional<MeasurementType> unit = measurementTypeFromJson(object.value(QLatin1String("unit")));
    const std::optional<qint64> number = PreferenceCoding<qint64>::decode(value);
    // A number without its unit can't be converted, so half an entry counts as none.
    if (!number || !unit)
        return std::nullopt;
    return GivenValue { *number, *unit };
}

// The memory's entry of one quantity, of a memory that may be changed or not.
template<class Given> auto &entryOf(Given &given, UnitSwitches::Quantity quantity)
{
    switch (quantity) {
    case UnitSwitches::Quantity::weight:
        return given.weight;
    case UnitSwitches::Quantity::goal:
        return given.goal;
    case UnitSwitches::Quantity::height:
        break;
    }
    return given.height;
}

} // namespace

std::optional<QJsonValue> PreferenceCoding<UnitsGiven>::encode(const UnitsGiven &given)
{
    QJsonObject object;
    const std::optional<GivenValue> *entries[] = { &given.weight, &given.goal, &given.height };
    for (int i = 0; i < 3; ++i) {
        // An empty entry writes no key; three empty ones give {}, which decode() reads back as an
        // empty memory.
        if (const std::optional<GivenValue> &entry = *entries[i])
            object.insert(QLatin1String(kGivenKeys[i]),
                QJsonObject { { QStringLiteral("value"), entry->value },
                    { QStringLiteral("unit"), measurementTypeToJson(entry->unit) } });
    }
    return QJsonValue(object);
}

std::optional<UnitsGiven> PreferenceCoding<UnitsGiven>::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    UnitsGiven given;
    // Each entry is decoded by itself, so an unreadable one is left empty without losing the
    // others.
    given.weight = decodeGiven(object.value(QLatin1String(kGivenKeys[0])));
    given.goal = decodeGiven(object.value(QLatin1String(kGivenKeys[1])));
    given.height = decodeGiven(object.value(QLatin1String(kGivenKeys[2])));
    return given;
}

std::optional<GivenValue> &UnitSwitches::entry(UnitsGiven &given, Quantity quantity)
{
    return entryOf(given, quantity);
}

const std::optional<GivenValue> &UnitSwitches::entry(const UnitsGiven &given, Quantity quantity)
{
    return entryOf(given, quantity);
}

double UnitSwitches::exact(Quantity quantity, double value, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return value;
    const bool toMetric = to == MeasurementType::metric;
    if (quantity == Quantity::height)
        return toMetric ? value / kInchesPerCentimetre : value * kInchesPerCentimetre;
    return toMetric ? value / UnitWeight::poundsPerKilogram : value * UnitWeight::poundsPerKilogram;
}

qint64 UnitSwitches::nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to)
{
    // Skipping the trip through double keeps even very large values exact.
    if (from == to)
        return value;
    return Numbers::roundToInt64(exact(quantity, double(value), from, to));
}

GivenValue UnitSwitches::given(
    const UnitsGiven &given, Quantity quantity, qint64 stored, MeasurementType unit)
{
    const std::optional<GivenValue> &remembered = entry(given, quantity);
    // With 179 cm remembered and 70 in stored, 179 converts to 70.47, rounds to 70 and matches, so
    // 179 cm is returned; converting 70 back would give 178. With 72 stored nothing matches, and
    // 72 in is returned.
    if (remembered && nearest(quantity, remembered->value, remembered->unit, unit) == stored)
        return *remembered;
    return GivenValue { stored, unit };
}
