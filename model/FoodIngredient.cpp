/*
 * Turns ingredients into JSON and back, singly, as an array or as bytes, and hashes them. Reading
 * runs from the outside in: listFromJsonBytes parses the text, listFromJson walks the array and
 * fromJson reads one object. The same error pointer travels down this chain, so the step that
 * fails fills it in and the callers above only pass the empty result on. Writing nests the same
 * way, from toJson up to listToJsonBytes.
 */
#include "model/FoodIngredient.h"

#include "model/Hashing.h"
#include "model/RecordCoding.h"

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
    const auto object = RecordCoding::asObject(value, path, error);
    if (!object)
        return std::nullopt;
    const QJsonObject &o = *object;
    using RecordCoding::assign;
    FoodIngredient result;
    // The chain stops at the first assign that gives false, so later keys are not read and the
    // error stays that of the first bad key.
    if (!assign(Coding::readUuid(o, QStringLiteral("id"), path, error), result.id)
        || !assign(Coding::readString(o, QStringLiteral("name"), path, error), result.name)
        || !assign(Coding::readInt(o, QStringLiteral("protein"), path, error), result.protein)
        || !assign(Coding::readInt(o, QStringLiteral("carbs"), path, error), result.carbs)
        || !assign(Coding::readInt(o, QStringLiteral("fats"), path, error), result.fats)
        || !assign(Coding::readInt(o, QStringLiteral("calories"), path, error), result.calories)
        || !assign(Coding::readBool(o, QStringLiteral("isAdded"), path, error), result.isAdded))
        return std::nullopt;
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
    // toArray answers an empty array for other types, so without this test a string or an object
    // would read as a list with no ingredients.
    if (!value.isArray()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Array<Any> but found another value instead."));
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    QList<FoodIngredient> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The index becomes a path segment: with path "ingredients", a bad "carbs" in the third
        // element is reported at "ingredients.2.carbs".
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
    const auto document = RecordCoding::parse(bytes, error);
    if (!document)
        return std::nullopt;
    // An object is a valid document too, and array() on it gives an empty array, which would pass
    // for an empty list.
    if (!document->isArray()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, {},
            QStringLiteral("Expected to decode Array<Any> but found a dictionary instead."));
        return std::nullopt;
    }
    return listFromJson(document->array(), error);
}

// Feeds the same fields that the defaulted operator== compares, so equal ingredients hash alike.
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
