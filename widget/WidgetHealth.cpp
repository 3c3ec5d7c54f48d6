#include "widget/WidgetHealth.h"

#include "platform/Clock.h"
#include "platform/HealthStore.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

WidgetHealth::WidgetHealth(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString WidgetHealth::defaultFilePath()
{
    return HealthStore::defaultFilePath();
}

WidgetHealth::Today WidgetHealth::readToday(const Clock &clock) const
{
    Today today;
    if (!QFileInfo::exists(m_filePath))
        return today;
    const HealthStore store(m_filePath);
    if (!store.isHealthDataAvailable())
        return today;
    const QTimeZone zone = clock.timeZone();
    const QDate date = clock.date();
    const QDateTime start = date.startOfDay(zone);
    today.steps = store.stepCount(start, clock.now());

    // Workouts count only when step data is permitted: the user has answered and the
    // past two weeks hold a step.
    if (store.authorizationStatus() == HealthStore::AuthorizationStatus::notDetermined)
        return today;
    if (store.stepCount(date.addDays(-13).startOfDay(zone), date.addDays(1).startOfDay(zone)) == 0)
        return today;
    for (const HealthWorkout &workout : store.workouts(start, date.addDays(1).startOfDay(zone))) {
        Exercise exercise;
        exercise.name = workout.activityType;
        exercise.duration = qint64(std::llround(double(workout.start.secsTo(workout.end)))) / 60;
        exercise.type = ExerciseType::custom;
        exercise.intensity = 0.5;
        exercise.id = workout.id;
        exercise.date = workout.start.toTimeZone(zone);
        exercise.source = Exercise::DataSource::external;
        exercise.externalCalories = qint64(std::trunc(workout.totalEnergyBurned.value_or(0)));
        today.workouts.append(exercise);
    }
    std::stable_sort(today.workouts.begin(), today.workouts.end(),
        [](const Exercise &a, const Exercise &b) { return a.date > b.date; });
    return today;
}
