#pragma once

#include "model/FoodIngredient.h"
#include "model/HealthRating.h"
#include "model/JsonCoding.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

struct Food;

// One edit of a food kept in its cloud document: the values before and after, and why.
struct FoodHistoryItem
{
    // The kind of edit: by hand on the food page, or a correction the backend returned for
    // the user's issue text. Stored as {"manually":{}} or {"fixFood":{"issue":"..."}}.
    struct EditType
    {
        enum class Kind { manually, fixFood };
        Kind kind = Kind::manually;
        QString issue {}; // fixFood only

        static EditType manually() { return { Kind::manually, {} }; }
        static EditType fixFood(const QString &issue) { return { Kind::fixFood, issue }; }

        QVariantMap toDocument() const;
        // Exactly one of the two keys, else a type mismatch "Invalid number of keys found,
        // expected one."; the value under it must be a map ("issue" text required for fixFood).
        static std::optional<EditType> fromDocument(
            const QVariant &value, DecodingError *error = nullptr, const QString &path = {});

        bool operator==(const EditType &) const = default;
    };

    // The nutrition snapshot of one side of an edit (calories are per serving).
    struct Data
    {
        QString name {};
        qint64 calories = 0;
        qint64 carbs = 0;
        qint64 protein = 0;
        qint64 fats = 0;
        double quantity = 0;
        std::optional<QList<FoodIngredient>> ingredients {};

        static Data of(const Food &food);

        QVariantMap toDocument() const;
        static std::optional<Data> fromDocument(
            const QVariant &value, DecodingError *error = nullptr, const QString &path = {});

        bool operator==(const Data &) const = default;
    };

    EditType editType {};
    Data old {};
    Data new_ {}; // the document key is "new"
    QDateTime date {}; // when the edit was recorded

    QVariantMap toDocument() const;
    static std::optional<FoodHistoryItem> fromDocument(
        const QVariant &value, DecodingError *error = nullptr, const QString &path = {});

    bool operator==(const FoodHistoryItem &) const = default;
};

// The cloud document of a logged food: the food's fields plus its edit history, oldest first.
//
// Document form (toDocument/fromDocument): keys equal to the field names, absent optionals
// left out, whole numbers as qint64, doubles, bools, strings, UUIDs as upper-case text,
// dates as QDateTime (the database's timestamp values), nested records as QVariantMap and
// lists as QVariantList. documentId is never written as a field.
struct FirebaseFoodRecord
{
    std::optional<QString> documentId {}; // the document's own id when read; absent when built
    QUuid id {};
    QDateTime date {};
    QString name {};
    qint64 carbs = 0;
    qint64 protein = 0;
    qint64 fats = 0;
    std::optional<double> ethanolCarbRatio {};
    qint64 servingCalories = 0;
    std::optional<QString> image {};
    double quantity = 0;
    std::optional<QString> barcode {};
    std::optional<HealthRating> healthRating {};
    std::optional<QList<FoodIngredient>> ingredients {};
    bool isBookmarked = false;
    std::optional<QDateTime> bookmarkedDate {};
    bool isOriginal = true;
    std::optional<QUuid> originalId {};
    bool isForEdtingSavedFood = false; // always false in records built here
    QList<FoodHistoryItem> history {};

    // The record of a food: its fields copied, isForEdtingSavedFood false, no documentId,
    // empty history.
    static FirebaseFoodRecord fromFood(const Food &food);

    // The record to write back after `food` was edited. When the id, servingCalories, carbs,
    // protein, fats, quantity, name and ingredients all match, this record unchanged;
    // otherwise the record of `food` with this history plus one item (old = this record's
    // values, new = the food's, dated now by Clock).
    FirebaseFoodRecord updated(const Food &food, const FoodHistoryItem::EditType &editType) const;

    QVariantMap toDocument() const;
    static std::optional<FirebaseFoodRecord> fromDocument(const QVariantMap &document,
        const std::optional<QString> &documentId, DecodingError *error = nullptr);

    bool operator==(const FirebaseFoodRecord &) const = default;
};
