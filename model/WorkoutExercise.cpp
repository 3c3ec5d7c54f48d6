/*
 * Copies a workout into a custom exercise whose energy travels in externalCalories, with met and
 * weight at 0.
 */
#include "model/WorkoutExercise.h"

#include "model/Numbers.h"
#include "platform/HealthStore.h"

namespace WorkoutExercise {

Exercise from(const HealthWorkout &workout, const QTimeZone &zone, std::optional<QString> name)
{
    Exercise exercise;
    exercise.name = std::move(name);
    // 119,600 ms rounds to 120 s, so 2 minutes; truncating the seconds would give 1.
    exercise.duration = Numbers::roundToInt64(double(workout.start.msecsTo(workout.end)) / 1000.0) / 60;
    exercise.type = ExerciseType::custom;
    exercise.intensity = 0.5;
    exercise.met = 0;
    exercise.weight = 0;
    exercise.id = workout.id;
    // The instant stays the same; zone decides its calendar day.
    exercise.date = workout.start.toTimeZone(zone);
    exercise.source = Exercise::DataSource::external;
    exercise.externalCalories = Numbers::truncateToInt64(workout.totalEnergyBurned.value_or(0));
    return exercise;
}

} // namespace WorkoutExercise
