/*
 * Copies a logged food into a saved one and back, and carries saved foods to JSON, QML and hash
 * values. fromFood flattens the health rating into a number and three tips; healthRating builds it
 * again, and Food::fromSavedFood uses that when the food is logged anew. Both copies take the
 * current time from Clock, for the bookmark or as the default date. JSON reading fills a local
 * record and returns it once the reads have succeeded, so a caller does not get a half-read food.
 */
#include "model/SavedFood.h"

#include "model/Food.h"
#include "model/Hashing.h"
#include "model/RecordCoding.h"
#include "platform/Clock.h"

using RecordCoding::toVariant;

// If food A is saved and logged again as B, saving B records B as originalId, not A;
// fromSavedFood, by contrast, carries the originalId over unchanged.
SavedFood SavedFood::fromFood(const Food &food, bool keepId)
{
    SavedFood saved;
    saved.barcode = food.barcode;
    saved.bookmarkedDate = Clock::currentDateTime();
    saved.carbs = food.carbs;
    saved.fats = food.fats;
    saved.ethanolCarbRatio = food.ethanolCarbRatio;
    saved.id = keepId ? food.id : QUuid::createUuid();
    saved.image = food.image;
    saved.ingredients = food.ingredients;
    saved.isOriginal = false;
    saved.name = food.name;
    saved.protein = food.protein;
    saved.quantity = food.quantity;
    saved.servingCalories = food.servingCalories;
    // Without a rating the record keeps rating 0 and no tips, which healthRating() reads back as
    // no rating.
    if (food.healthRating) {
        saved.rating = food.healthRating->rating;
        saved.tip1 = food.healthRating->tip1;
        saved.tip2 = food.healthRating->tip2;
        saved.tip3 = food.healthRating->tip3;
    }
    // Always the food passed in, even when that food is itself a copy.
    saved.originalId = food.id;
    return saved;
}

std::optional<HealthRating> SavedFood::healthRating() const
{
    return HealthRating::fromParts(rating, tip1, tip2, tip3);
}

// With keepId the entry takes the saved food's id, so logging one saved food twice that way gives
// two entries with the same id.
Food Food::fromSavedFood(const SavedFood &saved, bool keepId, const std::optional<QDateTime> &date)
{
    Food food;
    // keepId with no stored id still yields a fresh id, since a Food must have one.
    food.id = keepId && saved.id ? *saved.id : QUuid::createUuid();
    // The argument of value_or is evaluated even when date is set, so Clock is read on every call.
    food.date = date.value_or(Clock::currentDateTime());
    // Every saved food this system writes has a name; an unnamed one becomes an empty name.
    food.name = saved.name.value_or(QString());
    food.carbs = saved.carbs;
    food.protein = saved.protein;
    food.fats = saved.fats;
    food.ethanolCarbRatio = saved.ethanolCarbRatio;
    food.servingCalories = saved.servingCalories;
    food.image = saved.image;
    food.quantity = saved.quantity;
    food.barcode = saved.barcode;
    food.healthRating = saved.healthRating();
    food.ingredients = saved.ingredients;
    food.isBookmarked = true;
    food.bookmarkedDate = saved.bookmarkedDate;
    food.isOriginal = false;
    food.originalId = saved.originalId;
    food.isForEdtingSavedFood = false;
    return food;
}

// Plain numbers and flags are written even at 0 or false, because fromJson fails without them.
QJsonObject SavedFood::toJson() const
{
    QJsonObject o;
    if (barcode)
        o.insert(QStringLiteral("barcode"), *barcode);
    if (bookmarkedDate)
        o.insert(QStringLiteral("bookmarkedDate"), Coding::dateToJson(*bookmarkedDate));
    o.insert(QStringLiteral("carbs"), carbs);
    o.insert(QStringLiteral("fats"), fats);
    if (ethanolCarbRatio)
        o.insert(QStringLiteral("ethanolCarbRatio"), *ethanolCarbRatio);
    if (id)
        o.insert(QStringLiteral("id"), Coding::uuidText(*id));
    if (image)
        o.insert(QStringLiteral("image"), *image);
    // A present but empty list still writes the key, which keeps it distinct from an absent list.
    if (ingredients)
        o.insert(QStringLiteral("ingredients"), FoodIngredient::listToJson(*ingredients));
    o.insert(QStringLiteral("isOriginal"), isOriginal);
    if (name)
        o.insert(QStringLiteral("name"), *name);
    o.insert(QStringLiteral("protein"), protein);
    o.insert(QStringLiteral("quantity"), quantity);
    o.insert(QStringLiteral("rating"), rating);
    o.insert(QStringLiteral("servingCalories"), servingCalories);
    if (tip1)
        o.insert(QStringLiteral("tip1"), *tip1);
    if (tip2)
        o.insert(QStringLiteral("tip2"), *tip2);
    if (tip3)
        o.insert(QStringLiteral("tip3"), *tip3);
    if (originalId)
        o.insert(QStringLiteral("originalId"), Coding::uuidText(*originalId));
    return o;
}

// Fields are read grouped by type, so with several bad fields the error describes the first one in
// this order: texts, whole numbers, ids, then the rest.
std::optional<SavedFood> SavedFood::fromJson(const QJsonValue &value, DecodingError *e, const QString &path)
{
    using namespace Coding;
    using RecordCoding::assign;
    const auto object = RecordCoding::asObject(value, path, e);
    if (!object)
        return std::nullopt;
    const QJsonObject &o = *object;
    SavedFood s;

    // The braced list needs one element type, so each loop holds fields of a single type, pairing
    // the key with the address of the field in s.
    for (auto [key, field] :
        { std::pair { "barcode", &s.barcode }, std::pair { "image", &s.image }, std::pair { "name", &s.name },
            std::pair { "tip1", &s.tip1 }, std::pair { "tip2", &s.tip2 }, std::pair { "tip3", &s.tip3 } }) {
        // Two optionals are nested here: the outer one is empty when the read failed, the inner
        // one when there is no text. An empty inner value is a success and is stored as absent.
        const auto text = readOptionalString(o, QString::fromLatin1(key), path, e);
        if (!text)
            return std::nullopt;
        *field = *text;
    }
    // These fields are not optional, so a missing number fails the whole record instead of leaving
    // the default 0.
    for (auto [key, field] :
        { std::pair { "carbs", &s.carbs }, std::pair { "fats", &s.fats }, std::pair { "protein", &s.protein },
            std::pair { "rating", &s.rating }, std::pair { "servingCalories", &s.servingCalories } }) {
        const auto number = readInt(o, QString::fromLatin1(key), path, e);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    for (auto [key, field] : { std::pair { "id", &s.id }, std::pair { "originalId", &s.originalId } }) {
        const auto uuid = readOptionalUuid(o, QString::fromLatin1(key), path, e);
        if (!uuid)
            return std::nullopt;
        *field = *uuid;
    }
    // The chain stops at the first failed read, so a later read cannot overwrite its error. A
    // missing or null ingredients key passes and leaves the field unset.
    if (!assign(readOptionalDate(o, QStringLiteral("bookmarkedDate"), path, e), s.bookmarkedDate)
        || !assign(readOptionalDouble(o, QStringLiteral("ethanolCarbRatio"), path, e), s.ethanolCarbRatio)
        || !assign(readDouble(o, QStringLiteral("quantity"), path, e), s.quantity)
        || !assign(readBool(o, QStringLiteral("isOriginal"), path, e), s.isOriginal)
        || !RecordCoding::assignIfPresent(
            o, QStringLiteral("ingredients"), path, e, &FoodIngredient::listFromJson, s.ingredients))
        return std::nullopt;
    return s;
}

QVariant SavedFood::bookmarkedDateVariant() const
{
    return toVariant(bookmarkedDate);
}

QVariant SavedFood::ethanolCarbRatioVariant() const
{
    return toVariant(ethanolCarbRatio);
}

QString SavedFood::idText() const
{
    return id ? Coding::uuidText(*id) : QString();
}

// An absent list and an empty one both come out as an empty list, so QML can loop over the result
// without a null check.
QVariantList SavedFood::ingredientsVariant() const
{
    QVariantList list;
    if (ingredients) {
        for (const FoodIngredient &ingredient : *ingredients)
            list.append(QVariant::fromValue(ingredient));
    }
    return list;
}

QString SavedFood::originalIdText() const
{
    return originalId ? Coding::uuidText(*originalId) : QString();
}

// Feeds the same fields that the defaulted operator== compares, so equal foods get equal hashes.
// Do not add anything here that operator== ignores, or equal foods could land in different
// buckets.
size_t qHash(const SavedFood &s, size_t seed)
{
    return HashFeed(seed)
        .add(s.barcode)
        .add(s.bookmarkedDate)
        .add(s.carbs)
        .add(s.fats)
        .add(s.ethanolCarbRatio)
        .add(s.id)
        .add(s.image)
        .add(s.ingredients)
        .add(s.isOriginal)
        .add(s.name)
        .add(s.protein)
        .add(s.quantity)
        .add(s.rating)
        .add(s.servingCalories)
        .add(s.tip1)
        .add(s.tip2)
        .add(s.tip3)
        .add(s.originalId)
        .result();
}
