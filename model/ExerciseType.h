#pragma once

#include "model/RawValue.h"

#include <QString>

#include <optional>

// The kind of an exercise entry.
enum class ExerciseType { running, weightLifting, custom };

// "running", "weightLifting" or "custom".
QString rawValue(ExerciseType type);
template<> std::optional<ExerciseType> fromRaw<ExerciseType>(const QString &raw);

// A stored type text matched exactly; any other text (or none) reads as custom.
ExerciseType exerciseTypeFromStoredText(const std::optional<QString> &text);
