/*
 * Reads typed values out of JSON objects by key, reports exactly where and why a read failed, and
 * converts UUIDs and dates to and from their JSON forms. A required reader goes through
 * requiredOfType, which uses required to find the key and then checks the JSON type; readInt,
 * readUuid and readDate add a check of the value itself. The optional readers go through
 * readOptional, which settles absence first and then hands over to the matching required reader.
 * Errors go to the caller's DecodingError, which a successful read leaves untouched, so callers
 * must judge by the returned optional.
 */
#include "model/JsonCoding.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

namespace {

// 2001-01-01 00:00:00 UTC, the epoch of the seconds that dates are written as.
const qint64 kReferenceMsecs
    = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();

// Has no default label, so a compiler with switch warnings on can point out an enumerator added
// without a name here.
QString kindName(DecodingError::Kind kind)
{
    switch (kind) {
    case DecodingError::Kind::typeMismatch:
        return QStringLiteral("typeMismatch");
    case DecodingError::Kind::keyNotFound:
        return QStringLiteral("keyNotFound");
    case DecodingError::Kind::valueNotFound:
        return QStringLiteral("valueNotFound");
    case DecodingError::Kind::dataCorrupted:
        return QStringLiteral("dataCorrupted");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// True when the key exists and holds something other than null, whatever its type; a wrong type is
// left for the reader to report.
bool present(const QJsonObject &o, const QString &key)
{
    const auto it = o.constFind(key);
    return it != o.constEnd() && !it->isNull() && !it->isUndefined();
}

// Has three outcomes: an empty outer optional means the read failed, an engaged outer with an
// empty inner means the value is absent, and both engaged means it was read. For a double under
// "x", {} and {"x": null} are absent, {"x": 2.5} gives 2.5, and {"x": "2.5"} fails with the error
// that reader wrote.
template<class T, class Reader>
std::optional<std::optional<T>> readOptional(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e, Reader reader)
{
    // Returns an empty inner optional wrapped in an engaged outer one; std::nullopt here would
    // tell the caller that the read failed.
    if (!present(o, key))
        return std::optional<T>();
    auto value = reader(o, key, path, e);
    if (!value)
        return std::nullopt;
    return std::optional<T>(*value);
}

} // namespace

// Gives, for example, typeMismatch at "ingredients.0.carbs": followed by the description; the "at"
// part is left out when the path is empty, as for an error about the whole document.
QString DecodingError::toString() const
{
    QString text = kindName(kind);
    if (!codingPath.isEmpty())
        text += QStringLiteral(" at \"%1\"").arg(codingPath);
    return text + QStringLiteral(": ") + debugDescription;
}

namespace Coding {

// QUuid writes its hex digits in lower case, hence the toUpper.
QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull()) {
        // fromString answers the null UUID for bad text too; only the real nil text is valid.
        QString bare = text;
        // Strips the braces so that the nil UUID is accepted in both spellings, as other UUIDs
        // are.
        if (bare.startsWith(u'{') && bare.endsWith(u'}'))
            bare = bare.mid(1, bare.size() - 2);
        if (bare != QStringLiteral("00000000-0000-0000-0000-000000000000"))
            return std::nullopt;
    }
    return uuid;
}

// Works in milliseconds and divides last, so the fraction survives: half a second past 00:00:01 on
// 2001-01-01 UTC becomes 1.5, and earlier dates come out negative.
QJsonValue dateToJson(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - kReferenceMsecs) / 1000.0;
}

std::optional<QDateTime> dateFromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double msecs = value.toDouble() * 1000.0;
    // The bound keeps both llround and the addition of the reference within qint64; NaN and
    // infinity are ruled out first because they have no whole-number form.
    if (!std::isfinite(msecs) || std::abs(msecs) > 1e17)
        return std::nullopt;
    // Rounds instead of truncating, since a decimal fraction times 1000 may land just below the
    // intended millisecond. 1.5 gives 1500 ms after the reference, returned in UTC.
    return QDateTime::fromMSecsSinceEpoch(kReferenceMsecs + qint64(std::llround(msecs)), QTimeZone::utc());
}

// Replaces the whole previous error; a null pointer means the caller doesn't want the reason.
void setError(DecodingError *error, DecodingError::Kind kind, const QString &path, const QString &description)
{
    if (error)
        *error = DecodingError { kind, path, description };
}

// Readers pass the path of the enclosing object and the key, so "ingredients.0" and "id" give
// "ingredients.0.id", while a top-level "id" stays "id".
QString joinPath(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

// Finds a required key; reports keyNotFound or valueNotFound (null) when it is not usable.
static std::optional<QJsonValue> required(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd()) {
        setError(e, DecodingError::Kind::keyNotFound, joinPath(path, key),
            QStringLiteral("No value associated with key \"%1\".").arg(key));
        return std::nullopt;
    }
    if (it->isNull() || it->isUndefined()) {
        setError(e, DecodingError::Kind::valueNotFound, joinPath(path, key),
            QStringLiteral("Expected a value but found null instead."));
        return std::nullopt;
    }
    return *it;
}

// Returns nullopt_t so that a caller can report and leave in one return statement, whatever its
// optional holds.
static std::nullopt_t mismatch(
    DecodingError *e, const QString &path, const QString &key, const char *expected)
{
    setError(e, DecodingError::Kind::typeMismatch, joinPath(path, key),
        QStringLiteral("Expected to decode %1 but found another value instead.")
            .arg(QLatin1String(expected)));
    return std::nullopt;
}

// A required key whose value is of the given JSON type; reports the mismatch as expected.
static std::optional<QJsonValue> requiredOfType(const QJsonObject &o, const QString &key, const QString &path,
    DecodingError *e, QJsonValue::Type type, const char *expected)
{
    const auto v = required(o, key, path, e);
    if (!v)
        return std::nullopt;
    // Compares types exactly and converts nothing: the string "5" is not a number and the number 1
    // is not a Bool. Whole and fractional numbers both have type Double, so readInt has to tell
    // them apart itself.
    if (v->type() != type)
        return mismatch(e, path, key, expected);
    return v;
}

std::optional<qint64> readInt(const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Double, "Int");
    if (!v)
        return std::nullopt;
    // A whole number that fits: toInteger answers the default otherwise, so probe with two.
    const qint64 a = v->toInteger(std::numeric_limits<qint64>::min());
    // 95 gives 95 both times, while 1.5 gives the two different defaults and is refused. One probe
    // could not tell a failure from a number equal to its default; with two, even the smallest
    // qint64 passes.
    const qint64 b = v->toInteger(std::numeric_limits<qint64>::max());
    if (a != b) {
        setError(e, DecodingError::Kind::dataCorrupted, joinPath(path, key),
            QStringLiteral("Parsed JSON number does not fit in Int."));
        return std::nullopt;
    }
    return a;
}

std::optional<double> readDouble(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Double, "Double");
    if (!v)
        return std::nullopt;
    return v->toDouble();
}

std::optional<bool> readBool(const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Bool, "Bool");
    if (!v)
        return std::nullopt;
    return v->toBool();
}

std::optional<QString> readString(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::String, "String");
    if (!v)
        return std::nullopt;
    return v->toString();
}

std::optional<QUuid> readUuid(const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto text = readString(o, key, path, e);
    if (!text)
        return std::nullopt;
    // A missing key or a non-string has already been reported by readString, so only malformed
    // text gets the error below.
    const auto uuid = uuidFromText(*text);
    if (!uuid) {
        setError(e, DecodingError::Kind::dataCorrupted, joinPath(path, key),
            QStringLiteral("Attempted to decode UUID from invalid UUID string."));
        return std::nullopt;
    }
    return uuid;
}

std::optional<QDateTime> readDate(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Double, "Double");
    if (!v)
        return std::nullopt;
    // The type is already known to be a number, so a failure here comes from the range check in
    // dateFromJson.
    const auto date = dateFromJson(*v);
    if (!date) {
        setError(e, DecodingError::Kind::dataCorrupted, joinPath(path, key),
            QStringLiteral("Date value out of range."));
        return std::nullopt;
    }
    return date;
}

// Checks only that the value is an object; its contents are left to whoever reads its keys, with
// the joined path passed on. readArray treats elements the same way.
std::optional<QJsonObject> readObject(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Object, "Dictionary<String, Any>");
    if (!v)
        return std::nullopt;
    return v->toObject();
}

std::optional<QJsonArray> readArray(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    const auto v = requiredOfType(o, key, path, e, QJsonValue::Array, "Array<Any>");
    if (!v)
        return std::nullopt;
    return v->toArray();
}

// This and the optional readers below differ only in the value type and the required reader they
// pass to readOptional, so a present value meets the same checks as a required one.
std::optional<std::optional<double>> readOptionalDouble(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    return readOptional<double>(o, key, path, e, readDouble);
}

std::optional<std::optional<qint64>> readOptionalInt(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    return readOptional<qint64>(o, key, path, e, readInt);
}

std::optional<std::optional<QString>> readOptionalString(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    return readOptional<QString>(o, key, path, e, readString);
}

std::optional<std::optional<QUuid>> readOptionalUuid(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    return readOptional<QUuid>(o, key, path, e, readUuid);
}

std::optional<std::optional<QDateTime>> readOptionalDate(
    const QJsonObject &o, const QString &key, const QString &path, DecodingError *e)
{
    return readOptional<QDateTime>(o, key, path, e, readDate);
}

} // namespace Coding
