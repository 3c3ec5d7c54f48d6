#pragma once

#include "model/JsonCoding.h"

#include <QJsonObject>

#include <optional>

// The totals of one day that the home page shows.
struct SummaryData
{
    qint64 burnedCalories = 0; // all exercises plus the estimate from steps
    qint64 burnedCaloriesByWalking = 0; // from the step count
    qint64 burnedCaloriesByRunning = 0;
    qint64 burnedCaloriesByWorkingout = 0;
    qint64 totalCalories = 0;
    qint64 totalProtein = 0;
    qint64 totalCarbs = 0;
    qint64 totalFats = 0;
    std::optional<qint64> averageHealthScore {}; // absent when no food of the day has a score

    // Keys are the field names; "averageHealthScore" only when present, the rest required.
    QJsonObject toJson() const;
    static std::optional<SummaryData> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    bool operator==(const SummaryData &) const = default;
};
