#include "model/Food.h"

#include "model/Hashing.h"
#include "model/Numbers.h"

namespace {

// quantity x per-serving value minus quantity x each excluded ingredient's value, rounded
// half away from zero and never negative.
qint64 total(const Food &food, qint64 perServing, qint64 FoodIngredient::*ingredientValue)
{
    double value = food.quantity * double(perServing);
    if (food.ingredients) {
        for (const FoodIngredient &ingredient : *food.ingredients) {
            if (!ingredient.isAdded)
                value -= food.quantity * double(ingredient.*ingredientValue);
        }
    }
    return std::max<qint64>(0, Numbers::roundToInt64(value));
}

template<class T> QVariant toVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

} // namespace

qint64 Food::totalCalories() const
{
    return total(*this, servingCalories, &FoodIngredient::calories);
}

qint64 Food::totalCarbs() const
{
    return total(*this, carbs, &FoodIngredient::carbs);
}

qint64 Food::totalProtein() const
{
    return total(*this, protein, &FoodIngredient::protein);
}

qint64 Food::totalFats() const
{
    return total(*this, fats, &FoodIngredient::fats);
}

std::optional<qint64> Food::ethanol() const
{
    if (!ethanolCarbRatio)
        return std::nullopt;
    return Numbers::truncateToInt64(*ethanolCarbRatio * double(carbs));
}

std::optional<qint64> Food::carbsWithoutEthanol() const
{
    if (!ethanolCarbRatio)
        return std::nullopt;
    return Numbers::truncateToInt64((1.0 - *ethanolCarbRatio) * double(carbs));
}

QJsonObject Food::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), Coding::uuidText(id));
    o.insert(QStringLiteral("date"), Coding::dateToJson(date));
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("carbs"), carbs);
    o.insert(QStringLiteral("protein"), protein);
    o.insert(QStringLiteral("fats"), fats);
    if (ethanolCarbRatio)
        o.insert(QStringLiteral("ethanolCarbRatio"), *ethanolCarbRatio);
    o.insert(QStringLiteral("servingCalories"), servingCalories);
    if (image)
        o.insert(QStringLiteral("image"), *image);
    o.insert(QStringLiteral("quantity"), quantity);
    if (barcode)
        o.insert(QStringLiteral("barcode"), *barcode);
    if (healthRating)
        o.insert(QStringLiteral("healthRating"), healthRating->toJson());
    if (ingredients)
        o.insert(QStringLiteral("ingredients"), FoodIngredient::listToJson(*ingredients));
    o.insert(QStringLiteral("isBookmarked"), isBookmarked);
    if (bookmarkedDate)
        o.insert(QStringLiteral("bookmarkedDate"), Coding::dateToJson(*bookmarkedDate));
    o.insert(QStringLiteral("isOriginal"), isOriginal);
    if (originalId)
        o.insert(QStringLiteral("originalId"), Coding::uuidText(*originalId));
    o.insert(QStringLiteral("isForEdtingSavedFood"), isForEdtingSavedFood);
    return o;
}

std::optional<Food> Food::fromJson(const QJsonValue &value, DecodingError *e, const QString &path)
{
    using namespace Coding;
    if (!value.isObject()) {
        setError(e, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Dictionary<String, Any> but found another value instead."));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    Food f;

    const auto id = readUuid(o, QStringLiteral("id"), path, e);
    if (!id)
        return std::nullopt;
    f.id = *id;
    const auto date = readDate(o, QStringLiteral("date"), path, e);
    if (!date)
        return std::nullopt;
    f.date = *date;
    const auto name = readString(o, QStringLiteral("name"), path, e);
    if (!name)
        return std::nullopt;
    f.name = *name;
    for (auto [key, field] : { std::pair { "carbs", &f.carbs }, std::pair { "protein", &f.protein },
             std::pair { "fats", &f.fats }, std::pair { "servingCalories", &f.servingCalories } }) {
        const auto number = readInt(o, QString::fromLatin1(key), path, e);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    const auto ratio = readOptionalDouble(o, QStringLiteral("ethanolCarbRatio"), path, e);
    if (!ratio)
        return std::nullopt;
    f.ethanolCarbRatio = *ratio;
    const auto image = readOptionalString(o, QStringLiteral("image"), path, e);
    if (!image)
        return std::nullopt;
    f.image = *image;
    const auto quantity = readDouble(o, QStringLiteral("quantity"), path, e);
    if (!quantity)
        return std::nullopt;
    f.quantity = *quantity;
    const auto barcode = readOptionalString(o, QStringLiteral("barcode"), path, e);
    if (!barcode)
        return std::nullopt;
    f.barcode = *barcode;

    const QJsonValue rating = o.value(QStringLiteral("healthRating"));
    if (!rating.isNull() && !rating.isUndefined()) {
        const auto decoded
            = HealthRating::fromJson(rating, e, joinPath(path, QStringLiteral("healthRating")));
        if (!decoded)
            return std::nullopt;
        f.healthRating = *decoded;
    }
    const QJsonValue ingredients = o.value(QStringLiteral("ingredients"));
    if (!ingredients.isNull() && !ingredients.isUndefined()) {
        const auto decoded
            = FoodIngredient::listFromJson(ingredients, e, joinPath(path, QStringLiteral("ingredients")));
        if (!decoded)
            return std::nullopt;
        f.ingredients = *decoded;
    }

    const auto isBookmarked = readBool(o, QStringLiteral("isBookmarked"), path, e);
    if (!isBookmarked)
        return std::nullopt;
    f.isBookmarked = *isBookmarked;
    const auto bookmarkedDate = readOptionalDate(o, QStringLiteral("bookmarkedDate"), path, e);
    if (!bookmarkedDate)
        return std::nullopt;
    f.bookmarkedDate = *bookmarkedDate;
    const auto isOriginal = readBool(o, QStringLiteral("isOriginal"), path, e);
    if (!isOriginal)
        return std::nullopt;
    f.isOriginal = *isOriginal;
    const auto originalId = readOptionalUuid(o, QStringLiteral("originalId"), path, e);
    if (!originalId)
        return std::nullopt;
    f.originalId = *originalId;
    const auto editing = readBool(o, QStringLiteral("isForEdtingSavedFood"), path, e);
    if (!editing)
        return std::nullopt;
    f.isForEdtingSavedFood = *editing;
    return f;
}

QString Food::idText() const
{
    return Coding::uuidText(id);
}

QVariant Food::ethanolCarbRatioVariant() const
{
    return toVariant(ethanolCarbRatio);
}

QVariantList Food::ingredientsVariant() const
{
    QVariantList list;
    if (ingredients) {
        for (const FoodIngredient &ingredient : *ingredients)
            list.append(QVariant::fromValue(ingredient));
    }
    return list;
}

QVariant Food::bookmarkedDateVariant() const
{
    return toVariant(bookmarkedDate);
}

QVariant Food::originalIdVariant() const
{
    return originalId ? QVariant(Coding::uuidText(*originalId)) : QVariant::fromValue(nullptr);
}

QVariant Food::ethanolVariant() const
{
    return toVariant(ethanol());
}

QVariant Food::carbsWithoutEthanolVariant() const
{
    return toVariant(carbsWithoutEthanol());
}

size_t qHash(const Food &f, size_t seed)
{
    return HashFeed(seed)
        .add(f.id)
        .add(f.date)
        .add(f.name)
        .add(f.carbs)
        .add(f.protein)
        .add(f.fats)
        .add(f.ethanolCarbRatio)
        .add(f.servingCalories)
        .add(f.image)
        .add(f.quantity)
        .add(f.barcode)
        .add(f.healthRating)
        .add(f.ingredients)
        .add(f.isBookmarked)
        .add(f.bookmarkedDate)
        .add(f.isOriginal)
        .add(f.originalId)
        .add(f.isForEdtingSavedFood)
        .result();
}
