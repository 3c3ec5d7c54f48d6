/*
 * Passes the daily log's questions on to the health repository and hands the answers back through
 * the caller's callback. Steps and workouts go through unchanged, while the permission status is
 * reduced to three values and the outcome of a request is dropped.
 */
#include "home/DayHealthSource.h"

#include "activity/HealthDataRepository.h"

RepositoryDaySource::RepositoryDaySource(HealthDataRepository &repository, QObject *parent)
    : DayHealthSource(parent)
    , m_repository(repository)
{
}

void RepositoryDaySource::permissionStatus(std::function<void(StepsPermission)> done)
{
    // A status that is not granted must carry a reason, as it is read without a check. Every
    // reason but noData counts as notRequested.
    m_repository.getPermissionStatus([done = std::move(done)](const PermissionStatus &status) {
        if (status.isGranted())
            done(StepsPermission::granted);
        else if (*status.refusedReason == PermissionNotGrantedReason::noData)
            done(StepsPermission::noData);
        else
            done(StepsPermission::notRequested);
    });
}

void RepositoryDaySource::requestPermission(std::function<void()> done)
{
    // Whether anything was allowed shows in the permission asked for next.
    m_repository.requestAuthorization(
        [done = std::move(done)](bool, const std::optional<QString> &) { done(); });
}

void RepositoryDaySource::stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done)
{
    m_repository.getStepCountPastFiveWeeks(std::move(done));
}

void RepositoryDaySource::exercises(const QDateTime &day, std::function<void(QList<Exercise>)> done)
{
    m_repository.getExercises(day, std::move(done));
}
