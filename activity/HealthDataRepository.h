#pragma once

#include "model/Exercise.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AsyncWork;
class Clock;
class HealthStore;
class UrlOpener;

// Why step data cannot be shown: nobody asked for it yet (or the health data cannot be
// reached), or the past two weeks hold no step.
enum class PermissionNotGrantedReason { notRequested, noData };

// Whether step data can be shown.
struct PermissionStatus
{
    std::optional<PermissionNotGrantedReason> refusedReason; // none: granted

    static PermissionStatus granted() { return {}; }
    static PermissionStatus refused(PermissionNotGrantedReason reason) { return { reason }; }
    bool isGranted() const { return !refusedReason; }
    // "granted", "notRequested" or "noData", the form views bind to.
    QString text() const;
    bool operator==(const PermissionStatus &) const = default;
};

// Steps by day index over a window of days ending today: 0 is the oldest day, N - 1 today.
using DailySteps = QHash<int, qint64>;

// The app's door to the health data: authorisation, steps per day and a day's workouts.
// Every answer arrives later, on the main thread, exactly once; failures answer empty.
class HealthDataRepository
{
public:
    virtual ~HealthDataRepository() = default;
    virtual void getPermissionStatus(std::function<void(PermissionStatus)> done) = 0;
    // Whether the request was handled (not whether anything was allowed), with the error.
    virtual void requestAuthorization(std::function<void(bool success, std::optional<QString> error)> done)
        = 0;
    virtual void getStepCountPastTwoWeeks(std::function<void(DailySteps)> done) = 0;
    virtual void getStepCountPastFiveWeeks(std::function<void(DailySteps)> done) = 0;
    // The workouts that started on date's day, as external exercises.
    virtual void getExercises(const QDateTime &date, std::function<void(QList<Exercise>)> done) = 0;
    virtual void getTodayStepCount(std::function<void(double steps)> done) = 0;
};

// The repository over the local health store. The synchronous reads behind the answers
// are public for callers already on the main thread. Days follow the clock's time zone.
class HKHealthDataRepository : public QObject, public HealthDataRepository
{
    Q_OBJECT

public:
    HKHealthDataRepository(HealthStore *store, const Clock *clock, QObject *parent = nullptr);
    ~HKHealthDataRepository() override;

    void getPermissionStatus(std::function<void(PermissionStatus)> done) override;
    void requestAuthorization(std::function<void(bool, std::optional<QString>)> done) override;
    void getStepCountPastTwoWeeks(std::function<void(DailySteps)> done) override;
    void getStepCountPastFiveWeeks(std::function<void(DailySteps)> done) override;
    void getExercises(const QDateTime &date, std::function<void(QList<Exercise>)> done) override;
    void getTodayStepCount(std::function<void(double)> done) override;

    PermissionStatus permissionStatusNow() const;
    // Every day of the window of days ending today, 0 for a day without steps; empty when
    // the health data cannot be read. Days count their steps as DaySteps does.
    DailySteps stepCountNow(int days) const;
    QList<Exercise> exercisesNow(const QDateTime &date) const;
    // Today's steps as DaySteps counts them, before truncation.
    double todayStepCountNow() const;

    // The owner the reads are queued on: the app's, which it settles before it ends (not
    // owned), or the repository's own until one is given.
    void setWork(AsyncWork &work) { m_work = &work; }

private:
    template<class F> void later(F f);

    std::unique_ptr<AsyncWork> m_ownWork;
    AsyncWork *m_work;
    QPointer<HealthStore> m_store;
    const Clock *m_clock;
    mutable bool m_saidUnavailable = false;
};

// Opens the place where the user manages the health data: here, the folder that holds
// the health store file, so samples can be put in with the user's own tools.
class AppPrefsHelper
{
public:
    static bool openHealthSettings(UrlOpener &opener, const QString &healthFilePath);
};
