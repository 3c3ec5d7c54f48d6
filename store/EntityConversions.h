#pragma once

#include "model/Exercise.h"
#include "model/SavedFood.h"
#include "model/WeightLog.h"
#include "store/EntityPtrs.h"
#include "store/IngredientsTransformer.h"
#include "store/ManagedObject.h"

#include <QList>

#include <optional>

class Clock;
struct Food;

// Conversions between the records and their stored rows. Reading never fails on odd
// column values; rows the system never writes (a food without date or name, a weight
// without id or date) read as no record, so lists leave them out.
namespace EntityConversions {

// A stored food; a missing id reads as a fresh one on every conversion.
std::optional<Food> food(const FoodEntity &entity);
QList<Food> foods(const QList<FoodEntityPtr> &entities);
// As above; rows nobody else holds (a fetch made for this call) hand their values over
// instead of sharing them.
QList<Food> foods(QList<FoodEntityPtr> &&entities);

// A stored saved food. Prints "Ingredients -> " with the list read.
SavedFood savedFood(const SavedFoodEntity &entity);
QList<SavedFood> savedFoods(const QList<SavedFoodEntityPtr> &entities);

// A stored exercise: always native, without external calories; a missing id is fresh,
// a missing date is clock's now.
Exercise exercise(const ExerciseEntity &entity, const Clock &clock);
QList<Exercise> exercises(const QList<ExerciseEntityPtr> &entities, const Clock &clock);

std::optional<WeightLog> weightLog(const WeightLogEntity &entity);
QList<WeightLog> weightLogs(const QList<WeightLogEntityPtr> &entities);

// The stored alcohol ratio: -1 for none.
double storedRatio(const std::optional<double> &ratio);
// The alcohol ratio of a stored value: none below 0.
std::optional<double> ratioFromStored(double stored);

// Writes a health score into the four flat columns: all four when present; otherwise the
// three tips are cleared and the rating is left as it was.
template<class Row> void writeHealthRating(Row &row, const std::optional<HealthRating> &rating)
{
    if (rating) {
        row.rating = StoreValue::clampToInt32(rating->rating, "rating");
        row.tip1 = rating->tip1;
        row.tip2 = rating->tip2;
        row.tip3 = rating->tip3;
    } else {
        row.tip1.reset();
        row.tip2.reset();
        row.tip3.reset();
    }
}

// Writes a present ingredient list as its JSON bytes; an absent list is not written.
template<class Row> void writeIngredients(Row &row, const std::optional<QList<FoodIngredient>> &ingredients)
{
    if (ingredients)
        row.ingredients = IngredientsTransformer::encode(*ingredients);
}

} // namespace EntityConversions
