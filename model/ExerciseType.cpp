/*
 * Converts exercise kinds to and from their stored text, with rawValue as the one table both
 * directions use.
 */
#include "model/ExerciseType.h"

QString rawValue(ExerciseType type)
{
    switch (type) {
    case ExerciseType::running:
        return QStringLiteral("running");
    case ExerciseType::weightLifting:
        return QStringLiteral("weightLifting");
    case ExerciseType::custom:
        return QStringLiteral("custom");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("custom");
}

template<> std::optional<ExerciseType> fromRaw<ExerciseType>(const QString &raw)
{
    // A new kind must join this list too, or its text would not be recognised.
    for (const ExerciseType type :
        { ExerciseType::running, ExerciseType::weightLifting, ExerciseType::custom }) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

ExerciseType exerciseTypeFromStoredText(const std::optional<QString> &text)
{
    if (!text)
        return ExerciseType::custom;
    return fromRaw<ExerciseType>(*text).value_or(ExerciseType::custom);
}
