#pragma once

// Helpers shared by the record readers and QML accessors of this folder; the readers'
// public forms stay in JsonCoding.h.

#include "model/JsonCoding.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <optional>

namespace RecordCoding {

// The object a record is read from; a typeMismatch at path when the value is not one.
inline std::optional<QJsonObject> asObject(const QJsonValue &value, const QString &path, DecodingError *error)
{
    if (!value.isObject()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Dictionary<String, Any> but found another value instead."));
        return std::nullopt;
    }
    return value.toObject();
}

// Parses JSON bytes; dataCorrupted at the root when they are not valid JSON.
inline std::optional<QJsonDocument> parse(const QByteArray &bytes, DecodingError *error)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        Coding::setError(error, DecodingError::Kind::dataCorrupted, {},
            QStringLiteral("The given data was not valid JSON."));
        return std::nullopt;
    }
    return document;
}

// Moves a read value into its field; false (the error already written) when the read
// failed, so a chain of reads joined by || stops at the first failure.
template<class T> bool assign(std::optional<T> &&value, T &field)
{
    if (!value)
        return false;
    field = std::move(*value);
    return true;
}

// Reads an optional nested value with its own decoder (value, error, path); an absent or
// null key leaves field empty. False (the error already written) when decoding failed.
template<class T, class Decode>
bool assignIfPresent(const QJsonObject &o, const QString &key, const QString &path, DecodingError *error,
    Decode decode, std::optional<T> &field)
{
    const QJsonValue value = o.value(key);
    if (value.isNull() || value.isUndefined())
        return true;
    auto decoded = decode(value, error, Coding::joinPath(path, key));
    if (!decoded)
        return false;
    field = std::move(*decoded);
    return true;
}

// An optional for QML: the value, or null when absent.
template<class T> QVariant toVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

} // namespace RecordCoding
