#include "widget/WidgetHealth.h"

#include "model/DaySteps.h"
#include "model/WorkoutExercise.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"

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
        // The app's own conversion, so both count the same minutes and calories.
        today.workouts.append(WorkoutExercise::from(workout, zone, workout.activityType));
    }
    std::stable_sort(today.workouts.begin(), today.workouts.end(),
        [](const Exercise &a, const Exercise &b) { return a.date > b.date; });
    return today;
}
