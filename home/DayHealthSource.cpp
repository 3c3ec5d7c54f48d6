#include "home/DayHealthSource.h"

#include "platform/Clock.h"
#include "platform/HealthStore.h"

#include <QMetaObject>

#include <cmath>

HealthStoreDaySource::HealthStoreDaySource(HealthStore *store, QObject *parent)
    : DayHealthSource(parent)
    , m_store(store)
{
}

// The health store answers at once; the answer is still handed back later, as the
// platform's health queries do, so callers never rely on it arriving inside the call.
template<class F> void HealthStoreDaySource::later(F f)
{
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

QHash<int, qint64> HealthStoreDaySource::stepCounts(int days) const
{
    QHash<int, qint64> counts;
    if (!m_store)
        return counts;
    const QTimeZone zone = Clock::current().timeZone();
    const QDate first = Clock::current().date().addDays(1 - days);
    QList<QDateTime> bounds;
    for (int index = 0; index <= days; ++index)
        bounds.append(first.addDays(index).startOfDay(zone));
    const QList<qint64> perDay = m_store->stepCounts(bounds);
    for (int index = 0; index < days; ++index)
        counts.insert(index, perDay.value(index, 0));
    return counts;
}

StepsPermission HealthStoreDaySource::permissionNow() const
{
    if (!m_store || !m_store->isHealthDataAvailable()
        || m_store->authorizationStatus() == HealthStore::AuthorizationStatus::notDetermined)
        return StepsPermission::notRequested;
    const QHash<int, qint64> twoWeeks = stepCounts(14);
    for (qint64 steps : twoWeeks)
        if (steps != 0)
            return StepsPermission::granted;
    return StepsPermission::noData;
}

QList<Exercise> HealthStoreDaySource::exercisesNow(const QDateTime &day) const
{
    QList<Exercise> exercises;
    if (!m_store)
        return exercises;
    const QTimeZone zone = Clock::current().timeZone();
    const QDate date = day.toTimeZone(zone).date();
    for (const HealthWorkout &workout :
        m_store->workouts(date.startOfDay(zone), date.addDays(1).startOfDay(zone))) {
        Exercise exercise;
        exercise.name = workout.activityType;
        exercise.duration = qint64(std::llround(double(workout.start.secsTo(workout.end)))) / 60;
        exercise.type = ExerciseType::custom;
        exercise.intensity = 0.5;
        exercise.id = workout.id;
        exercise.date = workout.start.toTimeZone(zone);
        exercise.source = Exercise::DataSource::external;
        exercise.externalCalories = qint64(std::trunc(workout.totalEnergyBurned.value_or(0)));
        exercises.append(exercise);
    }
    return exercises;
}

void HealthStoreDaySource::permissionStatus(std::function<void(StepsPermission)> done)
{
    const StepsPermission status = permissionNow();
    later([done = std::move(done), status] { done(status); });
}

void HealthStoreDaySource::requestPermission(std::function<void()> done)
{
    if (!m_store) {
        later(std::move(done));
        return;
    }
    m_store->requestAuthorization([this, done = std::move(done)](bool) { later(done); });
}

void HealthStoreDaySource::stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done)
{
    later([done = std::move(done), counts = stepCounts(35)] { done(counts); });
}

void HealthStoreDaySource::exercises(const QDateTime &day, std::function<void(QList<Exercise>)> done)
{
    later([done = std::move(done), list = exercisesNow(day)] { done(list); });
}
