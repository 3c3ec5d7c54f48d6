#pragma once

#include "model/RawValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The backend's estimate of a workout described in words.
struct ExerciseResponse
{
    // Kind of workout; decoded for validation only, nothing reads it.
    enum class Category { cardio, strengthTraining };

    QString name;
    double metRate = 0;
    double intensity = 0;
    Category category = Category::cardio;
    double duration = 0; // minutes

    // Keys in the order name, metRate, intensity, category, duration.
    QJsonObject toJson() const;
    // All five keys required; numbers finite; category matched exactly.
    static std::optional<ExerciseResponse> fromJson(const QJsonValue &value);

    // The duration in whole minutes (nearest, halves away from zero); none when the value
    // does not fit the store's 32-bit minutes.
    std::optional<int> wholeMinutes() const;
    // Whether an exercise may be logged from the answer, by the rules of the intensity
    // page: 1 to 1440 whole minutes (a day) and a positive MET.
    bool isLoggable() const;

    static constexpr int kMaxMinutes = 1440;

    bool operator==(const ExerciseResponse &) const = default;
};

QString rawValue(ExerciseResponse::Category value);
template<> std::optional<ExerciseResponse::Category> fromRaw<ExerciseResponse::Category>(const QString &raw);
