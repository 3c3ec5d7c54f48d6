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

WidgetHealthWatcher::WidgetHealthWatcher(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // A file written by replacing it drops out of the watch; take it up again.
        watch();
        const QString now = signature();
        if (now == m_seen)
            return;
        m_seen = now;
        emit changed();
    });
    watch();
    m_seen = signature();
}

void WidgetHealthWatcher::watch()
{
    QStringList paths { QFileInfo(m_filePath).absolutePath() };
    for (const QString &path : { m_filePath, m_filePath + QStringLiteral("-wal") })
        if (QFileInfo::exists(path))
            paths.append(path);
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : paths)
        if (!watched.contains(path))
            m_watcher.addPath(path);
}

QString WidgetHealthWatcher::signature() const
{
    QString text;
    for (const QString &path : { m_filePath, m_filePath + QStringLiteral("-wal") }) {
        const QFileInfo info(path);
        text += info.exists()
            ? QStringLiteral("%1:%2;").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
            : QStringLiteral("-;");
    }
    return text;
}
