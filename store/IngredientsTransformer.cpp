#include "store/IngredientsTransformer.h"

QByteArray IngredientsTransformer::encode(const QList<FoodIngredient> &ingredients)
{
    return FoodIngredient::listToJsonBytes(ingredients);
}

std::optional<QList<FoodIngredient>> IngredientsTransformer::decode(const QByteArray &bytes)
{
    return FoodIngredient::listFromJsonBytes(bytes);
}

QVariant IngredientsTransformer::transformedValue(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QList<FoodIngredient>>())
        return {};
    return encode(value.value<QList<FoodIngredient>>());
}

QVariant IngredientsTransformer::reverseTransformedValue(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QByteArray>())
        return {};
    const auto list = decode(value.toByteArray());
    return list ? QVariant::fromValue(*list) : QVariant();
}

std::optional<QList<FoodIngredient>> IngredientsTransformer::fromColumn(const QVariant &column)
{
    if (column.isNull() || column.metaType() != QMetaType::fromType<QByteArray>())
        return std::nullopt;
    return decode(column.toByteArray()).value_or(QList<FoodIngredient>());
}
