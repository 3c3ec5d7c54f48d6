#pragma once

#include "engagement/StreakViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomeServices.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

Q_MOC_INCLUDE("services/Preferences.h")

class HKHealthDataRepository;
class HealthStore;
class PendingLogsViewModel;
class PersistenceController;
class Preferences;

// A day to look at the home page with: two foods, a run and a described workout in the
// store, and in the queue a food in analysis and a failed one and a failed workout.
class HomePreviewData
{
public:
    HomePreviewData() = delete;
    // Writes the entries into the shared store (which must be store) and the cards into
    // queue, dated on now's day.
    static void fill(PersistenceController &store, PendingLogsViewModel &queue, const QDateTime &now);
    // Allows reading health and records a week of steps ending on now's day (most today)
    // and a cycling workout this morning, in zone.
    static void fillHealth(HealthStore &health, const QDateTime &now, const QTimeZone &zone);
};

// The home page's collaborators over a private in-memory store, for renders of the page:
// with `withSamples` the preview day above, else an empty day; with `stepsAccess` the
// health data holds a week of steps, else nobody was asked for it. The goals and switches
// the day is counted with are the `preferences` it is handed.
class HomePreview : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool withSamples MEMBER m_withSamples)
    Q_PROPERTY(bool stepsAccess MEMBER m_stepsAccess)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences REQUIRED)
    Q_PROPERTY(AppEnvironment *environment READ environment CONSTANT)
    Q_PROPERTY(HomeServices *services READ services CONSTANT)
    Q_PROPERTY(PendingLogsViewModel *pendingLogs READ pendingLogs CONSTANT)
    Q_PROPERTY(DailyLogsViewModel *dailyLogs READ dailyLogs CONSTANT)
    Q_PROPERTY(StreakViewModel *streak READ streak CONSTANT)
    Q_PROPERTY(SelectedDayModel *selectedDay READ selectedDay CONSTANT)
    Q_PROPERTY(PathModel *pathModel READ pathModel CONSTANT)

public:
    // What the preview's analysis queue runs on; it never sends anything.
    struct QueueCollaborators;

    explicit HomePreview(QObject *parent = nullptr);
    ~HomePreview() override;

    PendingLogsViewModel *pendingLogs() const { return m_queue.get(); }
    DailyLogsViewModel *dailyLogs() const { return m_dailyLogs.get(); }
    StreakViewModel *streak() const { return m_streak.get(); }
    SelectedDayModel *selectedDay() const { return m_selectedDay.get(); }
    PathModel *pathModel() const { return m_path.get(); }
    HomeServices *services() const { return m_services.get(); }
    AppEnvironment *environment() const { return m_environment.get(); }
    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);

    void classBegin() override { }
    void componentComplete() override;

private:
    bool m_withSamples = true;
    bool m_stepsAccess = false;
    std::unique_ptr<QueueCollaborators> m_collaborators;
    std::unique_ptr<PersistenceController> m_store;
    PersistenceController *m_previousStore = nullptr;
    std::unique_ptr<PendingLogsViewModel> m_queue;
    std::unique_ptr<HealthStore> m_health;
    std::unique_ptr<HKHealthDataRepository> m_healthRepository;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<HomeServices> m_services;
    Preferences *m_preferences = nullptr;
    std::unique_ptr<DailyLogsViewModel> m_dailyLogs;
    std::unique_ptr<StreakViewModel> m_streak;
    std::unique_ptr<SelectedDayModel> m_selectedDay;
    std::unique_ptr<PathModel> m_path;
};
