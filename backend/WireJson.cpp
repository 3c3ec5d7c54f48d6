#include "backend/WireJson.h"

#include <QVariant>

#include <cmath>

namespace WireJson {

std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    qint64 whole = 0;
    if (variant.typeId() == QMetaType::LongLong) {
        whole = variant.toLongLong();
    } else {
        const double d = variant.toDouble();
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0
            || d >= 9223372036854775808.0)
            return std::nullopt;
        whole = static_cast<qint64>(d);
    }
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

std::optional<double> number(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> requiredWhole(const QJsonObject &object, const QString &key)
{
    return wholeNumber(object.value(key));
}

std::optional<double> requiredNumber(const QJsonObject &object, const QString &key)
{
    return number(object.value(key));
}

std::optional<QString> requiredString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> requiredBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<std::optional<double>> optionalNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<double>();
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    return std::optional<double>(*n);
}

std::optional<std::optional<bool>> optionalBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<bool>();
    if (!value.isBool())
        return std::nullopt;
    return std::optional<bool>(value.toBool());
}

} // namespace WireJson
