/*
 * Computes a food's totals and the ethanol share of its carbs, converts the food to and from JSON,
 * and supplies QML and hash forms. The stored figures are per serving; the total methods share one
 * helper that applies the quantity and takes out excluded ingredients. Reading JSON checks the
 * fields in turn and gives nothing if one of them fails.
 */
#include "model/Food.h"

#include "model/Hashing.h"
#include "model/Numbers.h"
#include "model/RecordCoding.h"

namespace {

using RecordCoding::toVariant;

// quantity x per-serving value minus quantity x each excluded ingredient's value, rounded
// half away from zero and never negative.
qint64 total(const Food &food, qint64 perServing, qint64 FoodIngredient::*ingredientValue)
{
    // Summed as a double and rounded once at the end, so rounding errors do not add up. With
    // quantity 1.5, 101 per serving and an excluded ingredient of 40, this is 151.5 - 60 = 91.5,
    // which gives 92.
    double value = food.quantity * double(perServing);
    if (food.ingredients) {
        for (const FoodIngredient &ingredient : *food.ingredients) {
            // Ingredients that are still added are already part of the per-serving value, so only
            // those switched off change the sum.
            if (!ingredient.isAdded)
                value -= food.quantity * double(ingredient.*ingredientValue);
        }
    }
    // Excluded ingredients can outweigh the serving: 100 less 70 and 50 is -20, returned as 0.
    return std::max<qint64>(0, Numbers::roundToInt64(value));
}

} // namespace

qint64 Food::totalCalories() const
{
    // The per-serving field and the ingredient member must name the same nutrient; both are
    // qint64, so the compiler would not notice a mix-up.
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
    // Uses the carbs of one serving, without the quantity or excluded ingredients.
    return Numbers::truncateToInt64(*ethanolCarbRatio * double(carbs));
}

std::optional<qint64> Food::carbsWithoutEthanol() const
{
    if (!ethanolCarbRatio)
        return std::nullopt;
    // Truncated separately from ethanol(), so the two parts may not add up to carbs: ratio 0.5 of
    // 25 gives 12 and 12.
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
    // An empty list is written too; only an absent one is left out.
    if (ingredients)
        o.insert(QStringLiteral("ingredients"), FoodIngredient::listToJson(*ingredients));
    o.insert(QStringLiteral("isBookmarked"), isBookmarked);
    if (bookmarkedDate)
        o.insert(QStringLiteral("bookmarkedDate"), Coding::dateToJson(*bookmarkedDate));
    o.insert(QStringLiteral("isOriginal"), isOriginal);
    if (originalId)
        o.insert(QStringLiteral("originalId"), Coding::uuidText(*originalId));
    // Keeps the food's own value, unlike the cloud record, which resets it.
    o.insert(QStringLiteral("isForEdtingSavedFood"), isForEdtingSavedFood);
    return o;
}

std::optional<Food> Food::fromJson(const QJsonValue &value, DecodingError *e, const QString &path)
{
    using namespace Coding;
    using RecordCoding::assign;
    using RecordCoding::assignIfPresent;
    const auto object = RecordCoding::asObject(value, path, e);
    if (!object)
        return std::nullopt;
    const QJsonObject &o = *object;
    Food f;
    // Decoded into a plain optional first, then moved into the food, whose field is a wrapper that
    // qHash opens with get().
    std::optional<QList<FoodIngredient>> ingredients;
    // Evaluation stops at the first field that fails, so the error is that field's.
    if (!assign(readUuid(o, QStringLiteral("id"), path, e), f.id)
        || !assign(readDate(o, QStringLiteral("date"), path, e), f.date)
        || !assign(readString(o, QStringLiteral("name"), path, e), f.name)
        || !assign(readInt(o, QStringLiteral("carbs"), path, e), f.carbs)
        || !assign(readInt(o, QStringLiteral("protein"), path, e), f.protein)
        || !assign(readInt(o, QStringLiteral("fats"), path, e), f.fats)
        || !assign(readInt(o, QStringLiteral("servingCalories"), path, e), f.servingCalories)
        || !assign(readOptionalDouble(o, QStringLiteral("ethanolCarbRatio"), path, e), f.ethanolCarbRatio)
        || !assign(readOptionalString(o, QStringLiteral("image"), path, e), f.image)
        || !assign(readDouble(o, QStringLiteral("quantity"), path, e), f.quantity)
        || !assign(readOptionalString(o, QStringLiteral("barcode"), path, e), f.barcode)
        || !assignIfPresent(
            o, QStringLiteral("healthRating"), path, e, &HealthRating::fromJson, f.healthRating)
        || !assignIfPresent(
            o, QStringLiteral("ingredients"), path, e, &FoodIngredient::listFromJson, ingredients)
        || !assign(readBool(o, QStringLiteral("isBookmarked"), path, e), f.isBookmarked)
        || !assign(readOptionalDate(o, QStringLiteral("bookmarkedDate"), path, e), f.bookmarkedDate)
        || !assign(readBool(o, QStringLiteral("isOriginal"), path, e), f.isOriginal)
        || !assign(readOptionalUuid(o, QStringLiteral("originalId"), path, e), f.originalId)
        || !assign(readBool(o, QStringLiteral("isForEdtingSavedFood"), path, e), f.isForEdtingSavedFood))
        return std::nullopt;
    f.ingredients = std::move(ingredients);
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
    // An absent list and an empty one look the same to QML: both give an empty list.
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
    // A null pointer variant reaches QML as null, not undefined. The id is passed as text, as in
    // idText.
    return originalId ? QVariant(Coding::uuidText(*originalId)) : QVariant::fromValue(nullptr);
}

QVariant Food::ethanolVariant() const
{
    // Worked out anew on each call, so it follows changes to carbs or the ratio.
    return toVariant(ethanol());
}

QVariant Food::carbsWithoutEthanolVariant() const
{
    return toVariant(carbsWithoutEthanol());
}

size_t qHash(const Food &f, size_t seed)
{
    // Equal foods must hash alike, so a field added here must also count in equality.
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
        .add(f.ingredients.get())
        .add(f.isBookmarked)
        .add(f.bookmarkedDate)
        .add(f.isOriginal)
        .add(f.originalId)
        .add(f.isForEdtingSavedFood)
        .result();
}
