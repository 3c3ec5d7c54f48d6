#pragma once

#include "model/FoodIngredient.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <optional>

// Turns ingredient lists into the JSON bytes the store keeps, and back. Any unusable
// input gives no value, never an error.
class IngredientsTransformer
{
public:
    IngredientsTransformer() = delete;

    static inline const char *name = "IngredientsTransformer";

    // A QList<FoodIngredient> becomes its JSON bytes (QByteArray); anything else is invalid.
    static QVariant transformedValue(const QVariant &value);
    // A QByteArray holding a JSON array of ingredients becomes a QList<FoodIngredient>;
    // anything else (text, numbers, bytes that do not decode) is invalid.
    static QVariant reverseTransformedValue(const QVariant &value);

    static QByteArray encode(const QList<FoodIngredient> &ingredients);
    static std::optional<QList<FoodIngredient>> decode(const QByteArray &bytes);

    // A stored ingredients column as the records read it: absent when the column is
    // absent or not bytes; an empty list when the bytes do not decode.
    static std::optional<QList<FoodIngredient>> fromColumn(const QVariant &column);
};
