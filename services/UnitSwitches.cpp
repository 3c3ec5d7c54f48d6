#include "services/UnitSwitches.h"

#include "model/Numbers.h"
#include "model/UnitWeight.h"
#include "services/Preferences.h"

#include <QJsonObject>

namespace {
constexpr double kInchesPerCentimetre = 0.393701;

const char *const kGivenKeys[] = { "weight", "goal", "height" };

std::optional<GivenValue> decodeGiven(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue value = object.value(QLatin1String("value"));
    const std::optional<MeasurementType> unit = measurementTypeFromJson(object.value(QLatin1String("unit")));
    const std::optional<qint64> number = PreferenceCoding<qint64>::decode(value);
    if (!number || !unit)
        return std::nullopt;
    return GivenValue { *number, *unit };
}

// The memory's entry of one quantity, of a memory that may be changed or not.
template<class Given> auto &givenEntry(Given &given, UnitSwitches::Quantity quantity)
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
    given.weight = decodeGiven(object.value(QLatin1String(kGivenKeys[0])));
    given.goal = decodeGiven(object.value(QLatin1String(kGivenKeys[1])));
    given.height = decodeGiven(object.value(QLatin1String(kGivenKeys[2])));
    return given;
}

UnitSwitches::UnitSwitches(Preferences &preferences)
    : m_preferences(preferences)
{
}

qint64 UnitSwitches::nearest(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return value;
    const bool toMetric = to == MeasurementType::metric;
    const double factor
        = quantity == Quantity::height ? 1.0 / kInchesPerCentimetre : 1.0 / UnitWeight::poundsPerKilogram;
    return Numbers::roundToInt64(toMetric ? double(value) * factor : double(value) / factor);
}

qint64 UnitSwitches::shown(
    const UnitsGiven &given, Quantity quantity, qint64 value, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return value;
    // The figure came from a value given in `to`: that value, not a second rounding.
    const GivenValue source = UnitSwitches::given(given, quantity, value, from);
    if (source.unit == to)
        return source.value;
    return nearest(quantity, value, from, to);
}

GivenValue UnitSwitches::given(
    const UnitsGiven &given, Quantity quantity, qint64 stored, MeasurementType unit)
{
    const std::optional<GivenValue> &remembered = givenEntry(given, quantity);
    if (remembered && remembered->unit != unit
        && nearest(quantity, remembered->value, remembered->unit, unit) == stored)
        return *remembered;
    return GivenValue { stored, unit };
}

qint64 UnitSwitches::shown(Quantity quantity, qint64 value, MeasurementType from, MeasurementType to) const
{
    return shown(m_preferences.unitsGiven(), quantity, value, from, to);
}

qint64 UnitSwitches::switchTo(Quantity quantity, qint64 stored, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return stored;
    const UnitsGiven given = m_preferences.unitsGiven();
    const std::optional<GivenValue> &remembered = givenEntry(given, quantity);
    if (remembered && remembered->unit == to && nearest(quantity, remembered->value, to, from) == stored)
        return remembered->value;
    remember(quantity, GivenValue { stored, from });
    return nearest(quantity, stored, from, to);
}

void UnitSwitches::gave(Quantity quantity, qint64 value, MeasurementType unit)
{
    remember(quantity, GivenValue { value, unit });
}

void UnitSwitches::keep(Quantity quantity, qint64 value, MeasurementType unit)
{
    const UnitsGiven given = m_preferences.unitsGiven();
    if (const std::optional<GivenValue> &remembered = givenEntry(given, quantity)) {
        if (remembered->unit == unit ? remembered->value == value
                                     : nearest(quantity, remembered->value, remembered->unit, unit) == value)
            return;
    }
    remember(quantity, GivenValue { value, unit });
}

void UnitSwitches::remember(Quantity quantity, const GivenValue &value)
{
    UnitsGiven given = m_preferences.unitsGiven();
    std::optional<GivenValue> &slot = givenEntry(given, quantity);
    if (slot == value)
        return;
    slot = value;
    m_preferences.setUnitsGiven(given);
}
