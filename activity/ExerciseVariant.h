#pragma once

#include "model/Exercise.h"

#include <QVariant>

#include <optional>

// An exercise handed in from QML: an Exercise value, or a plain object with the record's
// field names (name, duration, type, text, intensity, met, weight, id, date, source,
// externalCalories) as previews
// and fixtures write it. Anything else (null, undefined) is none.
std::optional<Exercise> exerciseFromVariant(const QVariant &value);
