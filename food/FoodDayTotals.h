#pragma once

#include "model/Food.h"

#include <QDateTime>
#include <QList>

// The calories, carbs, protein and fats of one day's logged foods: the sum of every
// food's totals (servings applied, excluded ingredients left out).
struct FoodDayTotals
{
    qint64 calories = 0;
    qint64 carbs = 0;
    qint64 protein = 0;
    qint64 fats = 0;

    static FoodDayTotals of(const QList<Food> &foods);
    // The stored foods of the calendar day (in the clock's zone) that date falls on.
    // Throws StoreError.
    static FoodDayTotals forDay(const QDateTime &date);

    bool operator==(const FoodDayTotals &) const = default;
};
