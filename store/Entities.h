#pragma once

#include "store/EntityPtrs.h"
#include "store/EntityTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// The stored rows of the store, one class per entity, attributes as plain fields; each
// entity's table() declares its columns once, in stored order. Absent values are empty
// optionals. Defaults of a new row make a food an unbookmarked original without an
// original id, whatever adding writes; the numeric defaults are also the columns'.

// What a logged food and a saved food both keep.
struct FoodValues
{
    std::optional<QString> barcode;
    std::optional<QDateTime> bookmarkedDate;
    qint32 carbs = 0;
    qint32 fats = 0;
    // -1 for no alcohol ratio.
    double ethanolCarbRatio = -1;
    std::optional<QUuid> id;
    std::optional<QString> image;
    // The JSON bytes of the ingredient array; any other column value (NULL, text) is kept
    // as read so that readers can tell "absent" and "not bytes" apart.
    QVariant ingredients;
    bool isOriginal = false;
    std::optional<QString> name;
    qint32 protein = 0;
    double quantity = 0;
    qint32 rating = 0;
    qint32 servingCalories = 0;
    std::optional<QString> tip1;
    std::optional<QString> tip2;
    std::optional<QString> tip3;
    std::optional<QUuid> originalId;
};

// One logged food.
class FoodEntity : public StoredRow<FoodEntity>, public FoodValues
{
public:
    // A new food row is an original.
    FoodEntity() { isOriginal = true; }
    static const EntityTable<FoodEntity> &table();

    std::optional<QDateTime> date;
    bool isBookmarked = false;
};

// One saved (bookmarked) food.
class SavedFoodEntity : public StoredRow<SavedFoodEntity>, public FoodValues
{
public:
    static const EntityTable<SavedFoodEntity> &table();
};

// One logged exercise.
class ExerciseEntity : public StoredRow<ExerciseEntity>
{
public:
    static const EntityTable<ExerciseEntity> &table();

    std::optional<QString> name;
    double met = 0;
    double weight = 0;
    qint32 duration = 0;
    std::optional<QUuid> id;
    std::optional<QString> type;
    std::optional<QString> text;
    std::optional<QDateTime> date;
    double intensity = 0;
};

// One weight entry.
class WeightLogEntity : public StoredRow<WeightLogEntity>
{
public:
    static const EntityTable<WeightLogEntity> &table();

    std::optional<QDateTime> date;
    std::optional<QUuid> id;
    std::optional<QString> measurementType;
    qint32 weight = 0;
};

// One day of the streak.
class StreaksDayEnity : public StoredRow<StreaksDayEnity>
{
public:
    static const EntityTable<StreaksDayEnity> &table();

    std::optional<QUuid> id;
    std::optional<QDateTime> date;
    bool hasLoggedToday = false;
};
