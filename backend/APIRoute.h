#pragma once

#include "backend/AnalysisResponse.h"
#include "backend/ExerciseResponse.h"
#include "backend/LogError.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// HTTP methods a route can name; every backend route posts.
enum class HTTPMethod { get, post, put, delete_ };

QString rawValue(HTTPMethod method);

// A route is a plain value with `path`, `method` and `input`, and the types
// InputType (with `std::optional<QJsonObject> toJson() const`; none when it cannot be
// encoded), ResponseType (with a static strict `fromJson`) and ErrorType (an error enum
// with `fromRaw`). APIClient::request works on any such value.

// Input of the meal-photo and label-photo routes.
struct ImageInput
{
    QString imageData; // base64 of the PNG, no line breaks
    std::optional<QJsonObject> toJson() const
    {
        return QJsonObject { { QStringLiteral("imageData"), imageData } };
    }
};

// Input of the meal-description and workout-description routes.
struct TextInput
{
    QString text;
    std::optional<QJsonObject> toJson() const { return QJsonObject { { QStringLiteral("text"), text } }; }
};

// Analyses a meal photo.
struct ScanImage
{
    using Input = ImageInput;
    using InputType = Input;
    using ResponseType = AnalysisResponse;
    using ErrorType = AnalysisError;
    QString path = QStringLiteral("/v2/scanImage");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// Reads a nutrition-label photo.
struct ScanLabel
{
    using Input = ImageInput;
    using InputType = Input;
    using ResponseType = AnalysisResponse;
    using ErrorType = AnalysisError;
    QString path = QStringLiteral("/v2/scanLabel");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// Looks a product up by its barcode.
struct ScanBarcode
{
    struct Input
    {
        QString barcode;
        std::optional<QJsonObject> toJson() const
        {
            return QJsonObject { { QStringLiteral("barcode"), barcode } };
        }
    };
    using InputType = Input;
    using ResponseType = AnalysisResponse;
    using ErrorType = AnalysisError;
    QString path = QStringLiteral("/v2/scanBarcode");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// Analyses a meal described in words.
struct DescribeMeal
{
    using Input = TextInput;
    using InputType = Input;
    using ResponseType = AnalysisResponse;
    using ErrorType = AnalysisError;
    QString path = QStringLiteral("/v2/describeMeal");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// Estimates a workout described in words.
struct GetCustomExerciseInfo
{
    using Input = TextInput;
    using InputType = Input;
    using ResponseType = ExerciseResponse;
    using ErrorType = ExerciseError;
    QString path = QStringLiteral("/v2/customExercise");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};
