#pragma once

#include "model/FoodIngredient.h"
#include "model/HealthRating.h"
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

struct Food;

// A saved (bookmarked) food: a snapshot of a logged food's values with an identity of its own
// and the id of the food it was saved from, so it can be logged again on another day.
// Build it with designated initialisers like Food.
struct SavedFood
{
    Q_GADGET
    QML_VALUE_TYPE(savedFood)
    Q_PROPERTY(QString barcode READ barcodeText)
    Q_PROPERTY(QVariant bookmarkedDate READ bookmarkedDateVariant)
    Q_PROPERTY(qint64 carbs MEMBER carbs)
    Q_PROPERTY(qint64 fats MEMBER fats)
    Q_PROPERTY(QVariant ethanolCarbRatio READ ethanolCarbRatioVariant)
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QString image READ imageText)
    Q_PROPERTY(bool hasImage READ hasImage)
    Q_PROPERTY(QVariantList ingredients READ ingredientsVariant)
    Q_PROPERTY(bool isOriginal MEMBER isOriginal)
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(qint64 protein MEMBER protein)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(qint64 rating MEMBER rating)
    Q_PROPERTY(qint64 servingCalories MEMBER servingCalories)
    Q_PROPERTY(QString tip1 READ tip1Text)
    Q_PROPERTY(QString tip2 READ tip2Text)
    Q_PROPERTY(QString tip3 READ tip3Text)
    Q_PROPERTY(QString originalIdText READ originalIdText)

public:
    std::optional<QString> barcode {};
    std::optional<QDateTime> bookmarkedDate {}; // the saved-food list orders by it
    qint64 carbs = 0;
    qint64 fats = 0;
    std::optional<double> ethanolCarbRatio {};
    std::optional<QUuid> id {};
    std::optional<QString> image {};
    std::optional<QList<FoodIngredient>> ingredients {};
    bool isOriginal = false;
    std::optional<QString> name {};
    qint64 protein = 0;
    double quantity = 0;
    qint64 rating = 0; // 0 when the food had no health score
    qint64 servingCalories = 0;
    std::optional<QString> tip1 {};
    std::optional<QString> tip2 {};
    std::optional<QString> tip3 {};
    std::optional<QUuid> originalId {}; // id of the logged food it was saved from

    // The saved food of a logged food, bookmarked now (Clock). Its id is the food's id
    // (keepId true) or a fresh one; originalId is always the food's own id.
    static SavedFood fromFood(const Food &food, bool keepId = true);

    // The health score as a rating (present only when all three tips are).
    std::optional<HealthRating> healthRating() const;

    // Keys are the field names; absent optional fields are left out. Required when reading:
    // carbs, fats, isOriginal, protein, quantity, rating, servingCalories.
    QJsonObject toJson() const;
    static std::optional<SavedFood> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    bool operator==(const SavedFood &) const = default;

    QString barcodeText() const { return barcode.value_or(QString()); }
    QVariant bookmarkedDateVariant() const;
    QVariant ethanolCarbRatioVariant() const;
    QString idText() const;
    QString imageText() const { return image.value_or(QString()); }
    bool hasImage() const { return image.has_value(); }
    QVariantList ingredientsVariant() const;
    QString nameText() const { return name.value_or(QString()); }
    QString tip1Text() const { return tip1.value_or(QString()); }
    QString tip2Text() const { return tip2.value_or(QString()); }
    QString tip3Text() const { return tip3.value_or(QString()); }
    QString originalIdText() const;
};

size_t qHash(const SavedFood &savedFood, size_t seed = 0);
