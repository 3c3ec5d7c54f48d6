#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// Why a record could not be read from JSON or from a document; mirrors the usual
// decoder failure kinds so callers can log a precise reason.
struct DecodingError
{
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };
    Kind kind = Kind::dataCorrupted;
    QString codingPath {}; // dotted key path of the offending value, e.g. "ingredients.0.id"
    QString debugDescription {}; // human-readable reason

    QString toString() const;
};

// Shared text and JSON forms of the values the records hold.
namespace Coding {

// UUIDs are written as upper-case text without braces everywhere they appear as text.
QString uuidText(const QUuid &uuid);
// Accepts the canonical 36-character form (any letter case, braces allowed); nullopt otherwise.
std::optional<QUuid> uuidFromText(const QString &text);

// Dates in JSON: a number of seconds since 2001-01-01 00:00:00 UTC, with fraction.
QJsonValue dateToJson(const QDateTime &date);
std::optional<QDateTime> dateFromJson(const QJsonValue &value);

// Stores err (when given) and returns nullopt, so a reader can write `return fail(...)`.
void setError(
    DecodingError *error, DecodingError::Kind kind, const QString &path, const QString &description);

// Keyed readers for JSON objects. Each writes a precise error and returns nullopt when the
// key is missing (required readers) or holds a value of the wrong type. Optional readers
// treat a missing key and null alike as "absent" (outer optional engaged, inner empty).
std::optional<qint64> readInt(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<double> readDouble(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<bool> readBool(const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<QString> readString(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<QUuid> readUuid(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<QDateTime> readDate(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<QJsonObject> readObject(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<QJsonArray> readArray(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);

std::optional<std::optional<double>> readOptionalDouble(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<std::optional<qint64>> readOptionalInt(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<std::optional<QString>> readOptionalString(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<std::optional<QUuid>> readOptionalUuid(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);
std::optional<std::optional<QDateTime>> readOptionalDate(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e);

// "a.b" joining that leaves out an empty head.
QString joinPath(const QString &path, const QString &key);

} // namespace Coding
