#pragma once

#include "backend/APIRoute.h"
#include "backend/AnalysedFood.h"
#include "backend/SetLogPageInitialData.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct Food;

// Asks the backend to correct a logged food from the user's complaint.
struct FixFood
{
    // The logged food's current figures, per serving; the alcohol part of the carbs
    // travels apart from the rest.
    struct FoodData
    {
        QString name;
        qint64 calories = 0;
        qint64 protein = 0;
        qint64 fats = 0;
        qint64 carbs = 0;
        std::optional<qint64> ethanol;
        double servings = 0;
        std::optional<QList<FoodIngredient>> ingredients;

        static FoodData from(const Food &food);
        // None when a number cannot be written (servings not finite).
        std::optional<QJsonObject> toJson() const;
    };

    struct Input
    {
        QString issue;
        std::optional<QString> imageData; // base64 JPEG of the stored photo
        FoodData foodData;

        // Reads the food's stored photo (fitted into 1080 x 1080, JPEG quality 0.9);
        // any failure leaves the photo out. Does file and image work: call off the GUI
        // thread.
        static Input make(const Food &existingFood, const QString &issue);
        std::optional<QJsonObject> toJson() const;
    };

    using InputType = Input;
    using ResponseType = AnalysisResponse;
    using ErrorType = AnalysisError;
    QString path = QStringLiteral("/v2/fixFood");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// The per-serving change badges of a correction (from the logged food to the one
// correctedFood gives): new per-serving total minus old one for calories, carbs, protein
// and fats; label-scanner hint false. A serving count of zero or one that is not finite
// gives per-serving figures of 0.
SetLogPageInitialData fixChangeFigures(const Food &existing, const Food &corrected);
