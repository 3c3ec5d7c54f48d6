#include "widget/WidgetHealth.h"

#include "model/DaySteps.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Numbers.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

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
    // The app's own rule for a day's steps, so the widget and the home page agree.
    const QList<qint64> twoWeeks = DaySteps::perDay(store, date, 14, zone);
    today.steps = twoWeeks.value(twoWeeks.size() - 1, 0);

    // Workouts count only when step data is permitted: the user has answered and the
    // past two weeks hold a step.
    if (store.authorizationStatus() == HealthStore::AuthorizationStatus::notDetermined)
        return today;
    if (std::all_of(twoWeeks.cbegin(), twoWeeks.cend(), [](qint64 steps) { return steps == 0; }))
        return today;
    for (const HealthWorkout &workout : store.workouts(start, date.addDays(1).startOfDay(zone))) {
        Exercise exercise;
        exercise.name = workout.activityType;
        // The app's conversions: whole seconds (halves away from zero), then whole minutes;
        // the energy truncated, held at the 64-bit limit however large the file says it is.
        exercise.duration = Numbers::roundToInt64(double(workout.start.msecsTo(workout.end)) / 1000.0) / 60;
        exercise.type = ExerciseType::custom;
        exercise.intensity = 0.5;
        exercise.id = workout.id;
        exercise.date = workout.start.toTimeZone(zone);
        exercise.source = Exercise::DataSource::external;
        exercise.externalCalories = Numbers::truncateToInt64(workout.totalEnergyBurned.value_or(0));
        today.workouts.append(exercise);
    }
    std::stable_sort(today.workouts.begin(), today.workouts.end(),
        [](const Exercise &a, const Exercise &b) { return a.date > b.date; });
    return today;
}
