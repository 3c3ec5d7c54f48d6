#pragma once

#include "model/Exercise.h"

#include <QString>
#include <QTimeZone>

#include <optional>

struct HealthWorkout;

// A workout read from the health data source as the day's external exercise. The app's
// day and the widget both take workouts through this one conversion, so they count the
// same minutes and calories for the same file, however large the figures in it.
namespace WorkoutExercise {

// Whole seconds (halves away from zero), then whole minutes: 119 s is 1 minute. The energy
// is truncated and held at the 64-bit limits; a workout without one burned 0 kcal. The
// entry is dated by the workout's start in zone and named `name`.
Exercise from(const HealthWorkout &workout, const QTimeZone &zone, std::optional<QString> name);

} // namespace WorkoutExercise
