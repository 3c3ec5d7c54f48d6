/*
 * Turns stored rows into the records the rest of the program works with, and the alcohol ratio
 * between its optional and stored forms. Lists go through convertAll, which calls the single-row
 * function for each row and drops those that give no record; the exception is the foods overload
 * that takes its list by rvalue, which may move values out of the rows. What a missing value means
 * differs by kind: it can drop the row, be replaced by a fresh one, or stay absent.
 */
#include "store/EntityConversions.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/StoreLog.h"

#include <type_traits>

namespace EntityConversions {

namespace {

template<class T> void appendConverted(QList<T> &out, T &&record)
{
    out.append(std::move(record));
}

// Chosen when convert returns an optional: T must be the same in both arguments, which rules out
// the plain overload, so an empty result adds nothing.
template<class T> void appendConverted(QList<T> &out, std::optional<T> &&record)
{
    if (record)
        out.append(std::move(*record));
}

// Converts every row in order; rows that read as no record are left out.
template<class Record, class Row, class Convert>
QList<Record> convertAll(const QList<std::shared_ptr<Row>> &entities, Convert convert)
{
    QList<Record> result;
    result.reserve(entities.size());
    // Each pointer is dereferenced unchecked, so the list must hold no null rows.
    for (const auto &entity : entities)
        appendConverted(result, convert(*entity));
    return result;
}

} // namespace

double storedRatio(const std::optional<double> &ratio)
{
    return ratio ? *ratio : -1.0;
}

std::optional<double> ratioFromStored(double stored)
{
    // A stored 0 is a real ratio and stays 0; -1 gives none, which undoes storedRatio.
    if (stored < 0)
        return std::nullopt;
    return stored;
}

namespace {

// The record of a stored food; Entity is const for a shared row and movable for one the
// caller alone holds, whose values are then taken over.
template<class Entity> std::optional<Food> foodOf(Entity &entity)
{
    // Checked before anything is moved, so a row that gives no record keeps its values.
    if (!entity.date || !entity.name)
        return std::nullopt;
    constexpr bool take = !std::is_const_v<Entity>;
    // decltype(auto) keeps the reference: an rvalue to move from when taking, a const one to copy
    // from otherwise. A row that was taken from is left with moved-from strings and must not be
    // read again.
    const auto pass = [](auto &value) -> decltype(auto) {
        if constexpr (take)
            return std::move(value);
        else
            return static_cast<const std::remove_reference_t<decltype(value)> &>(value);
    };
    Food food;
    // Not value_or: a fresh id draws on the system's random source, for rows without one only.
    food.id = entity.id ? *entity.id : QUuid::createUuid();
    food.date = *entity.date;
    food.name = pass(*entity.name);
    food.carbs = entity.carbs;
    food.protein = entity.protein;
    food.fats = entity.fats;
    food.ethanolCarbRatio = ratioFromStored(entity.ethanolCarbRatio);
    food.servingCalories = entity.servingCalories;
    food.image = pass(entity.image);
    food.quantity = entity.quantity;
    food.barcode = pass(entity.barcode);
    // The tips decide whether there is a rating, as writeHealthRating clears them but leaves the
    // number: a row with rating 7 and no tip2 reads as having none.
    if (entity.tip1 && entity.tip2 && entity.tip3)
        food.healthRating
            = HealthRating { entity.rating, pass(*entity.tip1), pass(*entity.tip2), pass(*entity.tip3) };
    food.ingredients = IngredientsTransformer::fromColumn(entity.ingredients);
    food.isBookmarked = entity.isBookmarked;
    food.bookmarkedDate = entity.bookmarkedDate;
    food.isOriginal = entity.isOriginal;
    food.originalId = entity.originalId;
    food.isForEdtingSavedFood = false;
    return food;
}

} // namespace

std::optional<Food> food(const FoodEntity &entity)
{
    return foodOf(entity);
}

QList<Food> foods(const QList<FoodEntityPtr> &entities)
{
    return convertAll<Food>(entities, &food);
}

QList<Food> foods(QList<FoodEntityPtr> &&entities)
{
    QList<Food> result;
    result.reserve(entities.size());
    // Decided row by row, so one list may mix both ways. If the list shares its data with another
    // QList, this loop detaches it and copies the pointers; the counts are then at least 2 and the
    // rows are only read.
    for (auto &entity : entities) {
        std::optional<Food> record
            = entity.use_count() == 1 ? foodOf(*entity) : foodOf(std::as_const(*entity));
        if (record)
            result.append(std::move(*record));
    }
    // The parameter refers to the caller's own list, so clearing it keeps the caller from finding
    // rows whose values were moved out.
    entities.clear();
    return result;
}

// How many ingredients the list holds: their names and figures are what the user ate.
static QString ingredientsText(const std::optional<QList<FoodIngredient>> &ingredients)
{
    // Keeps an absent list ("nil") apart from an empty one ("0 ingredients").
    if (!ingredients)
        return QStringLiteral("nil");
    return QStringLiteral("%1 ingredients").arg(ingredients->size());
}

// Unlike food(), this requires no field: a missing id, name or tip stays absent in the record, and
// rating is copied even without tips.
SavedFood savedFood(const SavedFoodEntity &entity)
{
    SavedFood saved;
    saved.barcode = entity.barcode;
    saved.bookmarkedDate = entity.bookmarkedDate;
    saved.carbs = entity.carbs;
    saved.fats = entity.fats;
    saved.ethanolCarbRatio = ratioFromStored(entity.ethanolCarbRatio);
    saved.id = entity.id;
    saved.image = entity.image;
    saved.ingredients = IngredientsTransformer::fromColumn(entity.ingredients);
    qCInfo(lcStore).noquote() << QStringLiteral("Ingredients -> ") + ingredientsText(saved.ingredients);
    saved.isOriginal = entity.isOriginal;
    saved.name = entity.name;
    saved.protein = entity.protein;
    saved.quantity = entity.quantity;
    saved.rating = entity.rating;
    saved.servingCalories = entity.servingCalories;
    saved.tip1 = entity.tip1;
    saved.tip2 = entity.tip2;
    saved.tip3 = entity.tip3;
    saved.originalId = entity.originalId;
    return saved;
}

QList<SavedFood> savedFoods(const QList<SavedFoodEntityPtr> &entities)
{
    return convertAll<SavedFood>(entities, &savedFood);
}

Exercise exercise(const ExerciseEntity &entity, const Clock &clock)
{
    Exercise exercise;
    exercise.name = entity.name;
    exercise.duration = entity.duration;
    exercise.type = exerciseTypeFromStoredText(entity.type);
    exercise.text = entity.text;
    exercise.intensity = entity.intensity;
    exercise.met = entity.met;
    exercise.weight = entity.weight;
    exercise.id = entity.id ? *entity.id : QUuid::createUuid();
    // Asked for row by row, so undated rows of one list may get slightly different times.
    exercise.date = entity.date ? *entity.date : clock.now();
    exercise.source = Exercise::DataSource::native;
    exercise.externalCalories.reset();
    return exercise;
}

QList<Exercise> exercises(const QList<ExerciseEntityPtr> &entities, const Clock &clock)
{
    // convertAll passes only the row, so the lambda supplies the clock; the reference is enough
    // because the conversion ends before this returns.
    return convertAll<Exercise>(
        entities, [&clock](const ExerciseEntity &entity) { return exercise(entity, clock); });
}

std::optional<WeightLog> weightLog(const WeightLogEntity &entity)
{
    // A missing id is not replaced here, as it is for foods and exercises; the entry is dropped.
    if (!entity.id || !entity.date)
        return std::nullopt;
    WeightLog log;
    log.id = *entity.id;
    log.date = *entity.date;
    log.weight = entity.weight;
    log.measurementType = measurementTypeFromStoredText(entity.measurementType);
    return log;
}

QList<WeightLog> weightLogs(const QList<WeightLogEntityPtr> &entities)
{
    return convertAll<WeightLog>(entities, &weightLog);
}

} // namespace EntityConversions
