#pragma once

#include "model/HealthRating.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One component of an analysed food, as the backend sends it.
struct Ingredient
{
    QString name;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
    qint64 calories = 0;
    std::optional<bool> isAdded;

    QJsonObject toJson() const;
    static std::optional<Ingredient> fromJson(const QJsonValue &value);

    bool operator==(const Ingredient &) const = default;
};

// The backend's analysis of one food, values per serving.
struct AnalysisResponse
{
    qint64 carbs = 0;
    qint64 fats = 0;
    qint64 protein = 0;
    std::optional<double> ethanolCarbRatio;
    qint64 calories = 0;
    QString name;
    double servings = 0;
    std::optional<QList<Ingredient>> ingredients;
    std::optional<HealthRating> healthRating;
    std::optional<bool> shouldUseLabelScanner;

    // Optional fields are left out when absent.
    QJsonObject toJson() const;
    // Strict: a missing or mistyped required key, a non-integral or unfitting whole number,
    // a non-finite number or an incomplete health rating fails the whole record.
    static std::optional<AnalysisResponse> fromJson(const QJsonValue &value);

    bool operator==(const AnalysisResponse &) const = default;
};

size_t qHash(const Ingredient &ingredient, size_t seed = 0);
size_t qHash(const AnalysisResponse &response, size_t seed = 0);
