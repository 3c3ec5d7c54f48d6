/*
 * Reads steps, workouts and permission state from the local health store and hands the answers to
 * callbacks. The synchronous methods ending in Now do the reading; most of the callback methods
 * queue one of them through later, so the store is read when the queued step runs. The store
 * pointer is guarded and may become null in between, in which case the reads give empty results or
 * 0. Days are cut in the clock's time zone throughout.
 */
#include "activity/HealthDataRepository.h"

#include "activity/WorkoutActivityNames.h"
#include "model/DaySteps.h"
#include "model/WorkoutExercise.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/ConsoleLine.h"
#include "platform/HealthStore.h"
#include "platform/UrlOpener.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTextStream>
#include <QUrl>

#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcActivity, "brivo.activity")

QString PermissionStatus::text() const
{
    if (!refusedReason)
        return QStringLiteral("granted");
    return *refusedReason == PermissionNotGrantedReason::noData ? QStringLiteral("noData")
                                                                : QStringLiteral("notRequested");
}

// Reads are queued on the repository's own work until setWork replaces it. The own work is
// declared before the pointer to it, which the initialiser order relies on. The clock is not owned
// and must outlive the repository.
HKHealthDataRepository::HKHealthDataRepository(HealthStore *store, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_ownWork(std::make_unique<AsyncWork>())
    , m_work(m_ownWork.get())
    , m_store(store)
    , m_clock(clock ? clock : &Clock::system())
{
}

// Defined here because the header only forward declares AsyncWork, and destroying the unique_ptr
// needs the full type.
HKHealthDataRepository::~HKHealthDataRepository() = default;

template<class F> void HKHealthDataRepository::later(F f)
{
    // A read is a step of the owner's: run before the app ends, or given up with it.
    m_work->post(this, std::move(f));
}

// Checks availability first, then whether permission was asked for, and only then reads steps. One
// non-zero day among the 14 is enough for granted; 14 zeros give noData.
PermissionStatus HKHealthDataRepository::permissionStatusNow() const
{
    if (!m_store || !m_store->isHealthDataAvailable()) {
        // Said once: the card asks again on every refresh.
        if (!std::exchange(m_saidUnavailable, true))
            qCInfo(lcActivity) << "The health data cannot be read; steps show as not connected";
        return PermissionStatus::refused(PermissionNotGrantedReason::notRequested);
    }
    if (m_store->authorizationStatus() == HealthStore::AuthorizationStatus::notDetermined)
        return PermissionStatus::refused(PermissionNotGrantedReason::notRequested);
    const DailySteps steps = stepCountNow(14);
    for (const qint64 count : steps)
        if (count != 0)
            return PermissionStatus::granted();
    return PermissionStatus::refused(PermissionNotGrantedReason::noData);
}

DailySteps HKHealthDataRepository::stepCountNow(int days) const
{
    printLine(QStringLiteral("FETCHING STEPS"));
    DailySteps steps;
    if (!m_store || days <= 0)
        return steps;
    const QTimeZone zone = m_clock->timeZone();
    const QDate today = m_clock->now().toTimeZone(zone).date();
    const QList<qint64> perDay = DaySteps::perDay(*m_store, today, days, zone);
    // Index 0 is the oldest day, so with 14 days today is at 13.
    for (qsizetype i = 0; i < perDay.size(); ++i)
        steps.insert(int(i), perDay[i]);
    return steps;
}

QList<Exercise> HKHealthDataRepository::exercisesNow(const QDateTime &date) const
{
    QList<Exercise> exercises;
    if (!m_store)
        return exercises;
    const QTimeZone zone = m_clock->timeZone();
    const QDate day = date.toTimeZone(zone).date();
    // Both limits are starts of calendar days rather than 24 hours apart, so a day of 23 or 25
    // hours at a clock change is covered in full.
    for (const HealthWorkout &workout :
        m_store->workouts(day.startOfDay(zone), day.addDays(1).startOfDay(zone))) {
        exercises.append(
            WorkoutExercise::from(workout, zone, WorkoutActivityNames::nameOf(workout.activityType)));
    }
    return exercises;
}

double HKHealthDataRepository::todayStepCountNow() const
{
    if (!m_store)
        return 0;
    // Today as every other step figure counts it: the whole of today, not only until now.
    const QTimeZone zone = m_clock->timeZone();
    const QDate today = m_clock->now().toTimeZone(zone).date();
    const QList<double> sums = m_store->stepSums(DaySteps::boundaries(today, 1, zone));
    return sums.isEmpty() ? 0 : sums.first();
}

void HKHealthDataRepository::getPermissionStatus(std::function<void(PermissionStatus)> done)
{
    later([this, done = std::move(done)] { done(permissionStatusNow()); });
}

// An unavailable store is answered through the queue, with false and an error name. Otherwise the
// store's own result is dropped and true is reported, because success here means that the request
// was handled. That path does not use later, so the store decides when the answer comes.
void HKHealthDataRepository::requestAuthorization(std::function<void(bool, std::optional<QString>)> done)
{
    if (!m_store || !m_store->isHealthDataAvailable()) {
        later([done = std::move(done)] { done(false, QStringLiteral("HealthDataUnavailable")); });
        return;
    }
    m_store->requestAuthorization([done = std::move(done)](bool) { done(true, std::nullopt); });
}

void HKHealthDataRepository::getStepCountPastTwoWeeks(std::function<void(DailySteps)> done)
{
    later([this, done = std::move(done)] { done(stepCountNow(14)); });
}

void HKHealthDataRepository::getStepCountPastFiveWeeks(std::function<void(DailySteps)> done)
{
    later([this, done = std::move(done)] { done(stepCountNow(35)); });
}

void HKHealthDataRepository::getExercises(const QDateTime &date, std::function<void(QList<Exercise>)> done)
{
    // The date is captured by value, since the caller's reference may be gone when the step runs.
    later([this, date, done = std::move(done)] { done(exercisesNow(date)); });
}

void HKHealthDataRepository::getTodayStepCount(std::function<void(double)> done)
{
    later([this, done = std::move(done)] { done(todayStepCountNow()); });
}

// The empty path is tested first, so the opener is not called for it. For "/data/health.db" the
// folder "/data" is opened. The result is printed in either case.
bool AppPrefsHelper::openHealthSettings(UrlOpener &opener, const QString &healthFilePath)
{
    // A store kept in memory has no folder to show.
    const bool opened = !healthFilePath.isEmpty()
        && opener.openUrl(QUrl::fromLocalFile(QFileInfo(healthFilePath).absolutePath()));
    printLine(
        QStringLiteral("Settings opened: ") + (opened ? QStringLiteral("true") : QStringLiteral("false")));
    return opened;
}
