/*
 * Converts a workout estimate to and from JSON and decides whether it can be logged. Decoding is
 * all or nothing, but it does not judge ranges: a duration of 0 decodes and is only turned down
 * later by isLoggable, which relies on wholeMinutes for the rounding.
 */
#include "backend/ExerciseResponse.h"

#include "backend/WireJson.h"

#include <cmath>
#include <limits>

QString rawValue(ExerciseResponse::Category value)
{
    return value == ExerciseResponse::Category::cardio ? QStringLiteral("cardio")
                                                       : QStringLiteral("strengthTraining");
}

template<> std::optional<ExerciseResponse::Category> fromRaw<ExerciseResponse::Category>(const QString &raw)
{
    // The comparison is case-sensitive, so "Cardio" gives none and the whole answer fails to
    // decode.
    if (raw == QLatin1String("cardio"))
        return ExerciseResponse::Category::cardio;
    if (raw == QLatin1String("strengthTraining"))
        return ExerciseResponse::Category::strengthTraining;
    return std::nullopt;
}

QJsonObject ExerciseResponse::toJson() const
{
    return { { QStringLiteral("name"), name }, { QStringLiteral("metRate"), metRate },
        { QStringLiteral("intensity"), intensity }, { QStringLiteral("category"), rawValue(category) },
        { QStringLiteral("duration"), duration } };
}

std::optional<ExerciseResponse> ExerciseResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto name = WireJson::requiredString(o, QStringLiteral("name"));
    const auto met = WireJson::requiredNumber(o, QStringLiteral("metRate"));
    const auto intensity = WireJson::requiredNumber(o, QStringLiteral("intensity"));
    const auto categoryText = WireJson::requiredString(o, QStringLiteral("category"));
    const auto duration = WireJson::requiredNumber(o, QStringLiteral("duration"));
    if (!name || !met || !intensity || !categoryText || !duration)
        return std::nullopt;
    const auto category = fromRaw<Category>(*categoryText);
    if (!category)
        return std::nullopt;
    return ExerciseResponse { *name, *met, *intensity, *category, *duration };
}

std::optional<int> ExerciseResponse::wholeMinutes() const
{
    // NaN must be caught first: it compares false with both limits below and would reach the cast,
    // which is undefined for it.
    if (!std::isfinite(duration))
        return std::nullopt;
    const double rounded = std::round(duration); // halves away from zero
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, while
    // 2147483647.5 becomes 2147483648 and gives none.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

bool ExerciseResponse::isLoggable() const
{
    const auto minutes = wholeMinutes();
    // The limits apply to the rounded minutes: 0.5 counts as 1 and passes, 0.4 as 0 and fails,
    // 1440.4 as 1440 and passes. Intensity plays no part.
    return minutes && *minutes >= 1 && *minutes <= kMaxMinutes && std::isfinite(metRate) && metRate > 0;
}
