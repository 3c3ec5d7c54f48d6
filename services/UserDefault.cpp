/*
 * Converts single preference values to and from JSON with strict type checks: a value of the wrong
 * kind gives nullopt instead of being coerced, which UserDefault turns into a removed key on write
 * or the default on read.
 */
#include "services/UserDefault.h"

#include <cmath>

namespace {

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr qint64 kReferenceDateOffsetSeconds = 978307200;

} // namespace

std::optional<bool> PreferenceCoding<bool>::decode(const QJsonValue &json)
{
    return json.isBool() ? std::optional<bool>(json.toBool()) : std::nullopt;
}

std::optional<qint64> PreferenceCoding<qint64>::decode(const QJsonValue &json)
{
    if (!json.isDouble())
        return std::nullopt;
    // An integer held as such comes out as LongLong and stays exact; above 2^53 a trip through
    // double could round it.
    const QVariant number = json.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    // A whole number written with a fraction part or an exponent (2000.0, 2e3) still counts.
    const double d = json.toDouble();
    // 2000.5 and NaN fail the trunc test. The upper bound is excluded because 2^63 is one past the
    // largest qint64, and casting it would be undefined.
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(d);
}

std::optional<QJsonValue> PreferenceCoding<double>::encode(double value)
{
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value))
        return std::nullopt;
    return QJsonValue(value);
}

std::optional<double> PreferenceCoding<double>::decode(const QJsonValue &json)
{
    return json.isDouble() ? std::optional<double>(json.toDouble()) : std::nullopt;
}

std::optional<QString> PreferenceCoding<QString>::decode(const QJsonValue &json)
{
    return json.isString() ? std::optional<QString>(json.toString()) : std::nullopt;
}

std::optional<QJsonValue> PreferenceCoding<QDateTime>::encode(const QDateTime &value)
{
    if (!value.isValid())
        return std::nullopt;
    const double seconds = double(value.toMSecsSinceEpoch() - kReferenceDateOffsetSeconds * 1000) / 1000.0;
    return QJsonValue(seconds);
}

std::optional<QDateTime> PreferenceCoding<QDateTime>::decode(const QJsonValue &json)
{
    if (!json.isDouble())
        return std::nullopt;
    const double seconds = json.toDouble();
    // Beyond what a QDateTime holds (about ±292 million years) the date is unusable.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e15)
        return std::nullopt;
    // Rounds to the nearest millisecond: 1.5 gives 1500 + 978307200000 = 978307201500. At the
    // 9.0e15 limit the sum still fits a qint64.
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + kReferenceDateOffsetSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}
