/*
 * Turns the unit choice into text and JSON and back, and formats heights. Both JSON directions
 * spell the case through rawValue and fromRaw, so the key written is one the reader accepts. Bytes
 * are parsed first and then go through the value reader. JSON reading is strict and reports
 * errors, while stored text falls back to metric.
 */
#include "model/MeasurementType.h"

#include "model/RecordCoding.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString rawValue(MeasurementType type)
{
    return type == MeasurementType::imperial ? QStringLiteral("imperial") : QStringLiteral("metric");
}

template<> std::optional<MeasurementType> fromRaw<MeasurementType>(const QString &raw)
{
    if (raw == QLatin1String("imperial"))
        return MeasurementType::imperial;
    if (raw == QLatin1String("metric"))
        return MeasurementType::metric;
    return std::nullopt;
}

MeasurementType measurementTypeFromStoredText(const std::optional<QString> &text)
{
    return text && *text == QLatin1String("imperial") ? MeasurementType::imperial : MeasurementType::metric;
}

QJsonObject measurementTypeToJson(MeasurementType type)
{
    return QJsonObject { { rawValue(type), QJsonObject() } };
}

QByteArray measurementTypeToJsonBytes(MeasurementType type)
{
    return QJsonDocument(measurementTypeToJson(type)).toJson(QJsonDocument::Compact);
}

std::optional<MeasurementType> measurementTypeFromJson(const QJsonValue &value, DecodingError *error)
{
    const auto asObject = RecordCoding::asObject(value, {}, error);
    if (!asObject)
        return std::nullopt;
    const QJsonObject &object = *asObject;
    std::optional<MeasurementType> found;
    int caseKeys = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (const auto type = fromRaw<MeasurementType>(it.key())) {
            found = type;
            ++caseKeys;
        }
    }
    // {} counts 0 and {"imperial":{},"metric":{}} counts 2; both stop here, so found holds the
    // single match below.
    if (caseKeys != 1) {
        Coding::setError(
            error, DecodingError::Kind::typeMismatch, {}, QString::fromLatin1(kInvalidNumberOfKeys));
        return std::nullopt;
    }
    // The object read here is dropped; the call is made so that {"metric":1} fails.
    if (!Coding::readObject(object, rawValue(*found), {}, error))
        return std::nullopt;
    return found;
}

std::optional<MeasurementType> measurementTypeFromJsonBytes(const QByteArray &bytes, DecodingError *error)
{
    const auto document = RecordCoding::parse(bytes, error);
    if (!document)
        return std::nullopt;
    // An array root is passed on as it is, so asObject turns it down with a typeMismatch.
    return measurementTypeFromJson(
        document->isObject() ? QJsonValue(document->object()) : QJsonValue(document->array()), error);
}

QString heightText(MeasurementType type, qint64 height)
{
    if (type == MeasurementType::metric)
        return QStringLiteral("%1 cm").arg(height);
    // Whole feet first, then the remainder: 70 gives 70 / 12 = 5 and 70 % 12 = 10.
    return QStringLiteral("%1 ft %2 in").arg(height / 12).arg(height % 12);
}
