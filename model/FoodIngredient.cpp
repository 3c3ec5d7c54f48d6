#include "model/FoodIngredient.h"

#include "model/Hashing.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString FoodIngredient::idText() const
{
    return Coding::uuidText(id);
}

QJsonObject FoodIngredient::toJson() const
{
    return QJsonObject { { QStringLiteral("id"), idText() }, { QStringLiteral("name"), name },
        { QStringLiteral("protein"), protein }, { QStringLiteral("carbs"), carbs },
        { QStringLiteral("fats"), fats }, { QStringLiteral("calories"), calories },
        { QStringLiteral("isAdded"), isAdded } };
}

std::optional<FoodIngredient> FoodIngredient::fromJson(
    const QJsonValue &value, DecodingError *error, const QString &path)
{
    if (!value.isObject()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Dictionary<String, Any> but found another value "
                           "instead."));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    FoodIngredient result;
    const auto id = Coding::readUuid(o, QStringLiteral("id"), path, error);
    if (!id)
        return std::nullopt;
    result.id = *id;
    const auto name = Coding::readString(o, QStringLiteral("name"), path, error);
    if (!name)
        return std::nullopt;
    result.name = *name;
    for (auto [key, field] : { std::pair { "protein", &result.protein }, std::pair { "carbs", &result.carbs },
             std::pair { "fats", &result.fats }, std::pair { "calories", &result.calories } }) {
        const auto number = Coding::readInt(o, QString::fromLatin1(key), path, error);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    const auto isAdded = Coding::readBool(o, QStringLiteral("isAdded"), path, error);
    if (!isAdded)
        return std::nullopt;
    result.isAdded = *isAdded;
    return result;
}

QJsonArray FoodIngredient::listToJson(const QList<FoodIngredient> &list)
{
    QJsonArray array;
    for (const FoodIngredient &ingredient : list)
        array.append(ingredient.toJson());
    return array;
}

std::optional<QList<FoodIngredient>> FoodIngredient::listFromJson(
    const QJsonValue &value, DecodingError *error, const QString &path)
{
    if (!value.isArray()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Array<Any> but found another value instead."));
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    QList<FoodIngredient> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const auto ingredient = fromJson(array.at(i), error, Coding::joinPath(path, QString::number(i)));
        if (!ingredient)
            return std::nullopt;
        list.append(*ingredient);
    }
    return list;
}

QByteArray FoodIngredient::listToJsonBytes(const QList<FoodIngredient> &list)
{
    return QJsonDocument(listToJson(list)).toJson(QJsonDocument::Compact);
}

std::optional<QList<FoodIngredient>> FoodIngredient::listFromJsonBytes(
    const QByteArray &bytes, DecodingError *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        Coding::setError(error, DecodingError::Kind::dataCorrupted, {},
            QStringLiteral("The given data was not valid JSON."));
        return std::nullopt;
    }
    if (!document.isArray()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, {},
            QStringLiteral("Expected to decode Array<Any> but found a dictionary instead."));
        return std::nullopt;
    }
    return listFromJson(document.array(), error);
}

size_t qHash(const FoodIngredient &i, size_t seed)
{
    return HashFeed(seed)
        .add(i.id)
        .add(i.name)
        .add(i.protein)
        .add(i.carbs)
        .add(i.fats)
        .add(i.calories)
        .add(i.isAdded)
        .result();
}
