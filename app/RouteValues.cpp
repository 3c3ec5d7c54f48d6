/*
 * Hashes route values, turns what pages submit into typed values for the callbacks, and moves
 * routes in and out of QVariant. A RouteValue's hash mixes in the alternative's index first, so
 * links that return the bare seed still differ by type. routeToVariant stores the concrete link
 * type, not the variant, and routeFromVariant finds it again by comparing that type with the
 * alternatives in turn.
 */
#include "app/RouteValues.h"

size_t qHash(const SetLogPageLink &link, size_t seed)
{
    seed = qHashMulti(seed, link.food, link.vibrateOnAppear, link.numPagesToPop);
    // The 0 or 1 mixed in tells absent data from data that is there.
    if (!link.initialData)
        return qHashMulti(seed, 0);
    return qHash(*link.initialData, qHashMulti(seed, 1));
}

size_t qHash(const LogExerciseWithTextViewLink &link, size_t seed)
{
    seed = link.exercise ? qHash(*link.exercise, qHashMulti(seed, 1)) : qHashMulti(seed, 0);
    return qHashMulti(seed, link.vibrateOnAppear);
}

size_t qHash(const FixMacroPageLink &link, size_t seed)
{
    return qHashMulti(
        seed, link.color.rgba64().toArgb32(), link.macroLabel, link.imageName, link.outOf);
}

void HeightWeightDetailsPageLink::submit(const QVariantMap &height, const QVariantMap &weight) const
{
    if (!onSubmit)
        return;
    // The key picks the unit: {"cm": 180} is metric, while a map without "cm" is read as feet and
    // inches, a missing one counting as 0.
    const UnitHeight h = height.contains(QStringLiteral("cm"))
        ? UnitHeight::metric(height.value(QStringLiteral("cm")).toLongLong())
        : UnitHeight::imperial(
            height.value(QStringLiteral("ft")).toLongLong(), height.value(QStringLiteral("in")).toLongLong());
    const UnitWeight w = weight.contains(QStringLiteral("kg"))
        ? UnitWeight::metric(weight.value(QStringLiteral("kg")).toLongLong())
        : UnitWeight::imperial(weight.value(QStringLiteral("lb")).toLongLong());
    onSubmit(h, w);
}

void GenderDetailsPageLink::submit(const QString &gender) const
{
    if (const auto value = fromRaw<Gender>(gender); value && onSubmit)
        onSubmit(*value);
}

size_t qHash(const RouteValue &route, size_t seed)
{
    seed = qHashMulti(seed, route.index());
    return std::visit([seed](const auto &value) { return qHash(value, seed); }, route);
}

QVariant routeToVariant(const RouteValue &route)
{
    return std::visit([](const auto &value) { return QVariant::fromValue(value); }, route);
}

namespace {
template<size_t I = 0> std::optional<RouteValue> fromVariantAt(const QVariant &value)
{
    // One step past the last alternative ends the recursion, before T would be named for an index
    // that doesn't exist.
    if constexpr (I == std::variant_size_v<RouteValue>) {
        return std::nullopt;
    } else {
        using T = std::variant_alternative_t<I, RouteValue>;
        // The type must match exactly; no conversion is tried.
        if (value.metaType() == QMetaType::fromType<T>())
            return RouteValue(std::in_place_index<I>, value.value<T>());
        return fromVariantAt<I + 1>(value);
    }
}
} // namespace

std::optional<RouteValue> routeFromVariant(const QVariant &value)
{
    return fromVariantAt(value);
}
