#pragma once

#include "store/ManagedObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// The stored rows of the store, one class per entity, attributes as plain fields.
// Absent values are empty optionals. Defaults of a new row make a food an unbookmarked
// original without an original id, whatever adding writes.

// One logged food.
class FoodEntity : public ManagedObject
{
public:
    static const EntityDescription &entityDescription();
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override;
    void setValues(const QVariantList &columns) override;

    std::optional<QString> barcode;
    std::optional<QDateTime> bookmarkedDate;
    qint32 carbs = 0;
    std::optional<QDateTime> date;
    qint32 fats = 0;
    double ethanolCarbRatio = -1;
    std::optional<QUuid> id;
    std::optional<QString> image;
    // The JSON bytes of the ingredient array; any other column value (NULL, text) is kept
    // as read so that readers can tell "absent" and "not bytes" apart.
    QVariant ingredients;
    bool isBookmarked = false;
    bool isOriginal = true;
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

// One saved (bookmarked) food.
class SavedFoodEntity : public ManagedObject
{
public:
    static const EntityDescription &entityDescription();
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override;
    void setValues(const QVariantList &columns) override;

    std::optional<QString> barcode;
    std::optional<QDateTime> bookmarkedDate;
    qint32 carbs = 0;
    qint32 fats = 0;
    std::optional<QUuid> id;
    std::optional<QString> image;
    double ethanolCarbRatio = -1;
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

// One logged exercise.
class ExerciseEntity : public ManagedObject
{
public:
    static const EntityDescription &entityDescription();
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override;
    void setValues(const QVariantList &columns) override;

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
class WeightLogEntity : public ManagedObject
{
public:
    static const EntityDescription &entityDescription();
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override;
    void setValues(const QVariantList &columns) override;

    std::optional<QDateTime> date;
    std::optional<QUuid> id;
    std::optional<QString> measurementType;
    qint32 weight = 0;
};

// One day of the streak.
class StreaksDayEnity : public ManagedObject
{
public:
    static const EntityDescription &entityDescription();
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override;
    void setValues(const QVariantList &columns) override;

    std::optional<QUuid> id;
    std::optional<QDateTime> date;
    bool hasLoggedToday = false;
};

using FoodEntityPtr = std::shared_ptr<FoodEntity>;
using SavedFoodEntityPtr = std::shared_ptr<SavedFoodEntity>;
using ExerciseEntityPtr = std::shared_ptr<ExerciseEntity>;
using WeightLogEntityPtr = std::shared_ptr<WeightLogEntity>;
using StreaksDayEnityPtr = std::shared_ptr<StreaksDayEnity>;
