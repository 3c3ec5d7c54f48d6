#pragma once

#include <QDate>
#include <QList>

class Clock;
struct Food;
class PersistenceController;

// The calories, carbs, protein and fats of one day's logged foods: the sum of every
// food's totals (servings applied, excluded ingredients left out).
struct FoodDayTotals
{
    qint64 calories = 0;
    qint64 carbs = 0;
    qint64 protein = 0;
    qint64 fats = 0;

    static FoodDayTotals of(const QList<Food> &foods);
    // The foods in store on a calendar day in the clock's zone. Throws StoreError.
    static FoodDayTotals forDay(PersistenceController &store, const Clock &clock, const QDate &day);

    bool operator==(const FoodDayTotals &) const = default;
};
