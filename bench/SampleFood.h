#pragma once

#include "model/Food.h"

#include <QUuid>

namespace BenchSupport {

// The n-th meal of a filled store: varied figures, a health rating and two ingredients,
// the second added to the food as addedBeans says.
inline Food sampleFood(const QDateTime &date, int n, bool addedBeans)
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = date;
    food.name = QStringLiteral("Meal %1").arg(n);
    food.carbs = 30 + n % 7;
    food.protein = 10 + n % 5;
    food.fats = 8 + n % 3;
    food.servingCalories = 250 + n % 11;
    food.quantity = 1;
    food.healthRating = HealthRating { 6, QStringLiteral("tip one"), QStringLiteral("tip two"),
        QStringLiteral("tip three") };
    food.ingredients
        = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("rice"), 3, 40, 1, 180, true },
              { QUuid::createUuid(), QStringLiteral("beans"), 7, 20, 1, 120, addedBeans } };
    return food;
}

} // namespace BenchSupport
