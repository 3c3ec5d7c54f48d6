#pragma once

#include "model/JsonCoding.h"
#include "model/RawValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The unit system the user chose: pounds, feet and inches, or kilograms and centimetres.
enum class MeasurementType { imperial, metric };
Q_DECLARE_METATYPE(MeasurementType)

// The case name, "imperial" or "metric" (the text a weight row keeps).
QString rawValue(MeasurementType type);
// Exact case name; anything else gives nullopt.
template<> std::optional<MeasurementType> fromRaw<MeasurementType>(const QString &raw);

// Stored weight rows: exactly "imperial" is imperial; "metric", any other text and no text
// read as metric.
MeasurementType measurementTypeFromStoredText(const std::optional<QString> &text);

// JSON form: a one-key object naming the case with an empty object as value,
// {"imperial":{}} or {"metric":{}}. This is how the preference is kept and shared.
QJsonObject measurementTypeToJson(MeasurementType type);
// The compact bytes of that form: `{"metric":{}}`.
QByteArray measurementTypeToJsonBytes(MeasurementType type);
// Keys other than the two case names are ignored. No case key or both case keys fail with a
// type mismatch "Invalid number of keys found, expected one."; a non-object under the key
// (or a non-object value) fails with a type mismatch too.
std::optional<MeasurementType> measurementTypeFromJson(
    const QJsonValue &value, DecodingError *error = nullptr);
std::optional<MeasurementType> measurementTypeFromJsonBytes(
    const QByteArray &bytes, DecodingError *error = nullptr);

// Display text of a height held as one whole number in the unit system: total inches for
// imperial ("5 ft 10 in"), centimetres for metric ("170 cm").
QString heightText(MeasurementType type, qint64 height);

inline constexpr char kInvalidNumberOfKeys[] = "Invalid number of keys found, expected one.";
