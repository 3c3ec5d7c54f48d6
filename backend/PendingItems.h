#pragma once

#include "backend/LogError.h"
#include "model/Exercise.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

struct Food;

// What a pending food analyses: a barcode (with its code), a description (with its
// text), a meal photo or a nutrition-label photo.
struct PendingFoodItemType
{
    enum class Kind { barcode, text, picture, label };
    Kind kind = Kind::picture;
    QString value; // the code of a barcode, the description of a text

    static PendingFoodItemType barcode(const QString &code) { return { Kind::barcode, code }; }
    static PendingFoodItemType text(const QString &description) { return { Kind::text, description }; }
    static PendingFoodItemType picture() { return { Kind::picture, {} }; }
    static PendingFoodItemType label() { return { Kind::label, {} }; }

    bool operator==(const PendingFoodItemType &) const = default;
};

QString rawValue(PendingFoodItemType::Kind kind);

// A failed correction: enough to send the same correction again.
struct FixFoodErrorInfo
{
    FixFoodErrorInfo(QString issue, QUuid uuid, const Food &existingFood);

    QString issue;
    QUuid uuid; // the pending item's id, not the food's
    // Shared, as the failed state holding it is copied with every change of its row.
    std::shared_ptr<const Food> existingFood;
};

// Loading with its progress message, or failed with its failure (and, for a failed
// correction, what to send again). Two loading states are equal whatever their texts;
// an error state is never equal to anything, itself included.
struct FoodAnalysisState
{
    static FoodAnalysisState loading(const QString &message = {}) { return { true, message, {}, {} }; }
    static FoodAnalysisState error(
        LogErrorPointer failure, std::optional<FixFoodErrorInfo> info = std::nullopt)
    {
        return { false, {}, std::move(failure), std::move(info) };
    }

    bool isLoading = true;
    QString message;
    LogErrorPointer failure;
    std::optional<FixFoodErrorInfo> fixInfo;

    bool operator==(const FoodAnalysisState &other) const { return isLoading && other.isLoading; }
};

// An exercise analysis: loading with its message, or failed.
struct PendingExerciseState
{
    static PendingExerciseState loading(const QString &message = {}) { return { true, message, {} }; }
    static PendingExerciseState error(LogErrorPointer failure) { return { false, {}, std::move(failure) }; }

    bool isLoading = true;
    QString message;
    LogErrorPointer failure;

    bool operator==(const PendingExerciseState &other) const { return isLoading && other.isLoading; }
};

// One food analysis in flight or failed.
struct PendingFoodItem
{
    QUuid id;
    QImage image; // null when the item has no photo
    QDateTime date;
    PendingFoodItemType type;
    FoodAnalysisState state;
    int progress = 0;

    bool hasImage() const { return !image.isNull(); }
    // The failure as the failed card shows it and acts on it (null while loading). A
    // description refused with a photo's advice (another angle, the label scanner) shows
    // the advice for a description instead, whose recovery reopens it with its text: a
    // camera cannot help a typed meal, and the text would be lost.
    LogErrorPointer cardFailure() const;
};

// One described-workout analysis in flight or failed.
struct PendingExerciseItem
{
    QUuid id;
    QDateTime date;
    QString text;
    PendingExerciseState state;
    qint64 weight = 0; // kilograms
    int progress = 0;
    // The logged exercise this description replaces; kept so a retry still replaces it.
    std::optional<Exercise> existingExercise;
};
