#pragma once

#include "model/FoodIngredient.h"
#include "model/HealthRating.h"
#include "model/IngredientList.h"
#include "model/JsonCoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

struct SavedFood;

// One logged food entry: what was eaten, when, how many servings, the values of one serving,
// the optional health score and ingredients, and the links to a saved food.
//
// An aggregate: build it with designated initialisers, e.g.
//   Food{.id = QUuid::createUuid(), .date = now, .name = "Apple", .servingCalories = 95, .quantity = 1}
// Fields left out take the defaults below (bookmarkedDate absent, isForEdtingSavedFood false).
struct Food
{
    Q_GADGET
    QML_VALUE_TYPE(food)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 carbs MEMBER carbs)
    Q_PROPERTY(qint64 protein MEMBER protein)
    Q_PROPERTY(qint64 fats MEMBER fats)
    Q_PROPERTY(QVariant ethanolCarbRatio READ ethanolCarbRatioVariant)
    Q_PROPERTY(qint64 servingCalories MEMBER servingCalories)
    Q_PROPERTY(QString image READ imageText)
    Q_PROPERTY(bool hasImage READ hasImage)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(QString barcode READ barcodeText)
    Q_PROPERTY(bool hasHealthRating READ hasHealthRating)
    Q_PROPERTY(HealthRating healthRating READ healthRatingOrEmpty)
    Q_PROPERTY(bool hasIngredients READ hasIngredients)
    Q_PROPERTY(QVariantList ingredients READ ingredientsVariant)
    Q_PROPERTY(bool isBookmarked MEMBER isBookmarked)
    Q_PROPERTY(QVariant bookmarkedDate READ bookmarkedDateVariant)
    Q_PROPERTY(bool isOriginal MEMBER isOriginal)
    Q_PROPERTY(QVariant originalId READ originalIdVariant)
    Q_PROPERTY(bool isForEdtingSavedFood MEMBER isForEdtingSavedFood)
    Q_PROPERTY(qint64 totalCalories READ totalCalories)
    Q_PROPERTY(qint64 totalCarbs READ totalCarbs)
    Q_PROPERTY(qint64 totalProtein READ totalProtein)
    Q_PROPERTY(qint64 totalFats READ totalFats)
    Q_PROPERTY(QVariant ethanol READ ethanolVariant)
    Q_PROPERTY(QVariant carbsWithoutEthanol READ carbsWithoutEthanolVariant)

public:
    QUuid id {};
    QDateTime date {};
    QString name {};
    qint64 carbs = 0;
    qint64 protein = 0;
    qint64 fats = 0;
    std::optional<double> ethanolCarbRatio {}; // share of carbs that is alcohol
    qint64 servingCalories = 0;
    std::optional<QString> image {}; // photo file name in the documents folder
    double quantity = 0; // servings eaten
    std::optional<QString> barcode {};
    std::optional<HealthRating> healthRating {};
    IngredientList ingredients {};
    bool isBookmarked = false;
    std::optional<QDateTime> bookmarkedDate {};
    bool isOriginal = true; // false on an entry logged again from a saved food
    std::optional<QUuid> originalId {};
    bool isForEdtingSavedFood = false; // the working copy that edits a saved food

    // Totals of the entry: quantity x per-serving value minus quantity x the value of every
    // excluded ingredient, rounded half away from zero, never below 0.
    qint64 totalCalories() const;
    qint64 totalCarbs() const;
    qint64 totalProtein() const;
    qint64 totalFats() const;

    // Alcohol split of the per-serving carbs (quantity not applied), truncated toward zero;
    // absent when the ratio is absent.
    std::optional<qint64> ethanol() const;
    std::optional<qint64> carbsWithoutEthanol() const;

    // The entry that logs a saved food again (keepId false: a fresh id, dated `date` or now)
    // or opens it for editing (keepId true: the saved food's id, or a fresh one if it has none).
    // The result is a bookmarked copy: isOriginal false, originalId of the saved food.
    static Food fromSavedFood(
        const SavedFood &savedFood, bool keepId, const std::optional<QDateTime> &date = std::nullopt);

    // Keys are the field names; optional fields are written only when present. Dates are
    // seconds since 2001-01-01 UTC, UUIDs upper-case text.
    QJsonObject toJson() const;
    static std::optional<Food> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    bool operator==(const Food &) const = default;

    // QML-facing forms of the optional fields: null (QVariant holding nullptr) or empty text
    // when absent.
    QString idText() const;
    QVariant ethanolCarbRatioVariant() const;
    QString imageText() const { return image.value_or(QString()); }
    bool hasImage() const { return image.has_value(); }
    QString barcodeText() const { return barcode.value_or(QString()); }
    bool hasHealthRating() const { return healthRating.has_value(); }
    HealthRating healthRatingOrEmpty() const { return healthRating.value_or(HealthRating {}); }
    bool hasIngredients() const { return ingredients.has_value(); }
    QVariantList ingredientsVariant() const;
    QVariant bookmarkedDateVariant() const;
    QVariant originalIdVariant() const;
    QVariant ethanolVariant() const;
    QVariant carbsWithoutEthanolVariant() const;
};

size_t qHash(const Food &food, size_t seed = 0);
