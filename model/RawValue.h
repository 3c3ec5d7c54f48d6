#pragma once

#include <QString>

#include <optional>

// Enumerations with text raw values give `QString rawValue(E)` as an overload and specialise
// this template for the way back: `fromRaw<ExerciseType>("running")`. Unknown text gives nullopt.
template<class E> std::optional<E> fromRaw(const QString &raw);
