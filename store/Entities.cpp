#include "store/Entities.h"

using namespace StoreValue;

namespace {

using A = AttributeType;

QVariant binaryColumn(const QVariant &value)
{
    // Keep what was read (bytes, text, a number); absent is a NULL blob.
    return value.isValid() ? value : QVariant(QMetaType::fromType<QByteArray>());
}

} // namespace

const EntityDescription &FoodEntity::entityDescription()
{
    static const EntityDescription entity { QStringLiteral("FoodEntity"),
        { { QStringLiteral("barcode"), A::Text }, { QStringLiteral("bookmarkedDate"), A::Date },
            { QStringLiteral("carbs"), A::Int32 }, { QStringLiteral("date"), A::Date },
            { QStringLiteral("fats"), A::Int32 }, { QStringLiteral("ethanolCarbRatio"), A::Double },
            { QStringLiteral("id"), A::Uuid }, { QStringLiteral("image"), A::Text },
            { QStringLiteral("ingredients"), A::Binary }, { QStringLiteral("isBookmarked"), A::Boolean },
            { QStringLiteral("isOriginal"), A::Boolean }, { QStringLiteral("name"), A::Text },
            { QStringLiteral("protein"), A::Int32 }, { QStringLiteral("quantity"), A::Double },
            { QStringLiteral("rating"), A::Int32 }, { QStringLiteral("servingCalories"), A::Int32 },
            { QStringLiteral("tip1"), A::Text }, { QStringLiteral("tip2"), A::Text },
            { QStringLiteral("tip3"), A::Text }, { QStringLiteral("originalId"), A::Uuid } } };
    return entity;
}

QVariantList FoodEntity::values() const
{
    return { fromText(barcode), fromDate(bookmarkedDate), fromInt32(carbs), fromDate(date), fromInt32(fats),
        fromDouble(ethanolCarbRatio), fromUuid(id), fromText(image), binaryColumn(ingredients),
        fromBool(isBookmarked), fromBool(isOriginal), fromText(name), fromInt32(protein),
        fromDouble(quantity), fromInt32(rating), fromInt32(servingCalories), fromText(tip1), fromText(tip2),
        fromText(tip3), fromUuid(originalId) };
}

void FoodEntity::setValues(const QVariantList &c)
{
    barcode = toText(c.value(0));
    bookmarkedDate = toDate(c.value(1));
    carbs = toInt32(c.value(2));
    date = toDate(c.value(3));
    fats = toInt32(c.value(4));
    ethanolCarbRatio = toDouble(c.value(5), -1);
    id = toUuid(c.value(6));
    image = toText(c.value(7));
    ingredients = c.value(8).isNull() ? QVariant() : c.value(8);
    isBookmarked = toBool(c.value(9), false);
    isOriginal = toBool(c.value(10), true);
    name = toText(c.value(11));
    protein = toInt32(c.value(12));
    quantity = toDouble(c.value(13));
    rating = toInt32(c.value(14));
    servingCalories = toInt32(c.value(15));
    tip1 = toText(c.value(16));
    tip2 = toText(c.value(17));
    tip3 = toText(c.value(18));
    originalId = toUuid(c.value(19));
}

const EntityDescription &SavedFoodEntity::entityDescription()
{
    static const EntityDescription entity { QStringLiteral("SavedFoodEntity"),
        { { QStringLiteral("barcode"), A::Text }, { QStringLiteral("bookmarkedDate"), A::Date },
            { QStringLiteral("carbs"), A::Int32 }, { QStringLiteral("fats"), A::Int32 },
            { QStringLiteral("id"), A::Uuid }, { QStringLiteral("image"), A::Text },
            { QStringLiteral("ethanolCarbRatio"), A::Double }, { QStringLiteral("ingredients"), A::Binary },
            { QStringLiteral("isOriginal"), A::Boolean }, { QStringLiteral("name"), A::Text },
            { QStringLiteral("protein"), A::Int32 }, { QStringLiteral("quantity"), A::Double },
            { QStringLiteral("rating"), A::Int32 }, { QStringLiteral("servingCalories"), A::Int32 },
            { QStringLiteral("tip1"), A::Text }, { QStringLiteral("tip2"), A::Text },
            { QStringLiteral("tip3"), A::Text }, { QStringLiteral("originalId"), A::Uuid } } };
    return entity;
}

QVariantList SavedFoodEntity::values() const
{
    return { fromText(barcode), fromDate(bookmarkedDate), fromInt32(carbs), fromInt32(fats), fromUuid(id),
        fromText(image), fromDouble(ethanolCarbRatio), binaryColumn(ingredients), fromBool(isOriginal),
        fromText(name), fromInt32(protein), fromDouble(quantity), fromInt32(rating),
        fromInt32(servingCalories), fromText(tip1), fromText(tip2), fromText(tip3), fromUuid(originalId) };
}

void SavedFoodEntity::setValues(const QVariantList &c)
{
    barcode = toText(c.value(0));
    bookmarkedDate = toDate(c.value(1));
    carbs = toInt32(c.value(2));
    fats = toInt32(c.value(3));
    id = toUuid(c.value(4));
    image = toText(c.value(5));
    ethanolCarbRatio = toDouble(c.value(6), -1);
    ingredients = c.value(7).isNull() ? QVariant() : c.value(7);
    isOriginal = toBool(c.value(8), false);
    name = toText(c.value(9));
    protein = toInt32(c.value(10));
    quantity = toDouble(c.value(11));
    rating = toInt32(c.value(12));
    servingCalories = toInt32(c.value(13));
    tip1 = toText(c.value(14));
    tip2 = toText(c.value(15));
    tip3 = toText(c.value(16));
    originalId = toUuid(c.value(17));
}

const EntityDescription &ExerciseEntity::entityDescription()
{
    static const EntityDescription entity { QStringLiteral("ExerciseEntity"),
        { { QStringLiteral("name"), A::Text }, { QStringLiteral("met"), A::Double },
            { QStringLiteral("weight"), A::Double }, { QStringLiteral("duration"), A::Int32 },
            { QStringLiteral("id"), A::Uuid }, { QStringLiteral("type"), A::Text },
            { QStringLiteral("text"), A::Text }, { QStringLiteral("date"), A::Date },
            { QStringLiteral("intensity"), A::Double } } };
    return entity;
}

QVariantList ExerciseEntity::values() const
{
    return { fromText(name), fromDouble(met), fromDouble(weight), fromInt32(duration), fromUuid(id),
        fromText(type), fromText(text), fromDate(date), fromDouble(intensity) };
}

void ExerciseEntity::setValues(const QVariantList &c)
{
    name = toText(c.value(0));
    met = toDouble(c.value(1));
    weight = toDouble(c.value(2));
    duration = toInt32(c.value(3));
    id = toUuid(c.value(4));
    type = toText(c.value(5));
    text = toText(c.value(6));
    date = toDate(c.value(7));
    intensity = toDouble(c.value(8));
}

const EntityDescription &WeightLogEntity::entityDescription()
{
    static const EntityDescription entity { QStringLiteral("WeightLogEntity"),
        { { QStringLiteral("date"), A::Date }, { QStringLiteral("id"), A::Uuid },
            { QStringLiteral("measurementType"), A::Text }, { QStringLiteral("weight"), A::Int32 } } };
    return entity;
}

QVariantList WeightLogEntity::values() const
{
    return { fromDate(date), fromUuid(id), fromText(measurementType), fromInt32(weight) };
}

void WeightLogEntity::setValues(const QVariantList &c)
{
    date = toDate(c.value(0));
    id = toUuid(c.value(1));
    measurementType = toText(c.value(2));
    weight = toInt32(c.value(3));
}

const EntityDescription &StreaksDayEnity::entityDescription()
{
    static const EntityDescription entity { QStringLiteral("StreaksDayEnity"),
        { { QStringLiteral("id"), A::Uuid }, { QStringLiteral("date"), A::Date },
            { QStringLiteral("hasLoggedToday"), A::Boolean } } };
    return entity;
}

QVariantList StreaksDayEnity::values() const
{
    return { fromUuid(id), fromDate(date), fromBool(hasLoggedToday) };
}

void StreaksDayEnity::setValues(const QVariantList &c)
{
    id = toUuid(c.value(0));
    date = toDate(c.value(1));
    hasLoggedToday = toBool(c.value(2), false);
}
