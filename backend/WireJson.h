#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <optional>

// Strict readers for backend answers. A whole number must be an integral JSON number that
// fits the field it fills; a number must be finite. Anything else is a failed decoding,
// never a silent conversion.
namespace WireJson {

// True when the bytes are one JSON text exactly as the JSON grammar has it. The document
// parser is lenient (it takes "5.", ".5" and raw control characters inside strings), so
// an answer is checked here first.
bool isStrictJson(const QByteArray &text);

// A whole field holds -(2^63 - 1) to 2^63 - 1 at most: the parser gives -2^63 for literals
// below it too, so that one value is refused with them.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 min = std::numeric_limits<qint64>::min(),
    qint64 max = std::numeric_limits<qint64>::max());
std::optional<double> number(const QJsonValue &value);

// Required key readers: nullopt when the key is missing, null or of the wrong type.
std::optional<qint64> requiredWhole(const QJsonObject &object, const QString &key);
std::optional<double> requiredNumber(const QJsonObject &object, const QString &key);
std::optional<QString> requiredString(const QJsonObject &object, const QString &key);
std::optional<bool> requiredBool(const QJsonObject &object, const QString &key);

// Optional key readers: the outer optional is empty when the value is there but wrong;
// a missing key and null both give an engaged outer with an empty inner.
std::optional<std::optional<double>> optionalNumber(const QJsonObject &object, const QString &key);
std::optional<std::optional<bool>> optionalBool(const QJsonObject &object, const QString &key);

} // namespace WireJson
