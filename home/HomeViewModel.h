#pragma once

#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "engagement/StreakViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "platform/WidgetCenter.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class CameraOpenStatusViewModel;
class DailyLogsViewModel;
class PathModel;
class PendingLogsViewModel;
class SelectedDayModel;
class StreakViewModel;
class WidgetCenter;

// The home page's logic: what the "Recently logged" section shows, the recoveries of
// failed analysis cards, the rows' pages, the streak chip, the app-became-active rule, the
// streak's new look when the date turns, and the widgets' first reload when the page comes
// on screen (each later change asks them through WidgetReloads).
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DailyLogsViewModel *dailyLogs READ dailyLogs WRITE setDailyLogs NOTIFY collaboratorsChanged)
    Q_PROPERTY(
        PendingLogsViewModel *pendingLogs READ pendingLogs WRITE setPendingLogs NOTIFY collaboratorsChanged)
    Q_PROPERTY(CameraOpenStatusViewModel *camera READ camera WRITE setCamera NOTIFY collaboratorsChanged)
    Q_PROPERTY(PathModel *pathModel READ pathModel WRITE setPathModel NOTIFY collaboratorsChanged)
    Q_PROPERTY(
        SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY collaboratorsChanged)
    Q_PROPERTY(StreakViewModel *streak READ streak WRITE setStreak NOTIFY collaboratorsChanged)
    Q_PROPERTY(WidgetCenter *widgets READ widgets WRITE setWidgets NOTIFY collaboratorsChanged)
    // The clock, haptics and the scheduler of the delayed manual entry page.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY collaboratorsChanged)
    Q_PROPERTY(Section section READ section NOTIFY sectionChanged)
    Q_PROPERTY(QString emptyStateText READ emptyStateText NOTIFY emptyStateTextChanged)
    Q_PROPERTY(int streakChipCount READ streakChipCount NOTIFY streakChipCountChanged)

public:
    // Hidden while the day loads; the empty card only when nothing at all is logged or
    // pending; else the cards.
    enum class Section { Hidden, Empty, Cards };
    Q_ENUM(Section)

    explicit HomeViewModel(QObject *parent = nullptr);

    DailyLogsViewModel *dailyLogs() const { return m_dailyLogs; }
    void setDailyLogs(DailyLogsViewModel *model);
    PendingLogsViewModel *pendingLogs() const { return m_pendingLogs; }
    void setPendingLogs(PendingLogsViewModel *queue);
    CameraOpenStatusViewModel *camera() const { return m_camera; }
    void setCamera(CameraOpenStatusViewModel *camera);
    PathModel *pathModel() const { return m_path; }
    void setPathModel(PathModel *path);
    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    StreakViewModel *streak() const { return m_streak; }
    void setStreak(StreakViewModel *streak);
    WidgetCenter *widgets() const { return m_widgets; }
    void setWidgets(WidgetCenter *widgets);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    Section section() const;
    static Section section(bool loading, bool logsEmpty, int pendingFoods, int pendingExercises);
    QString emptyStateText() const;
    int streakChipCount() const;

    // The card of a failed food analysis was tapped: act on its recovery.
    Q_INVOKABLE void retryFood(const QString &id);
    Q_INVOKABLE void deleteFood(const QString &id);
    // The card of a failed exercise analysis was tapped.
    Q_INVOKABLE void retryExercise(const QString &id);
    Q_INVOKABLE void deleteExercise(const QString &id);
    // What the describe-a-meal page opened by a recovery submits.
    void resubmitDescription(const QString &text);
    // A row of the day's log was tapped.
    Q_INVOKABLE void openLogEntry(int row);
    Q_INVOKABLE void streakChipTapped();
    // A summary card was tapped: the goal adjustment page.
    Q_INVOKABLE void openGoals();
    // The app became active: back to today unless a food is pending, fresh health data and
    // streak.
    Q_INVOKABLE void appBecameActive();
    // The page came on screen: the widgets read the day once.
    Q_INVOKABLE void pageShown();

    static constexpr int nilFoodDelayMs = 700;

signals:
    void collaboratorsChanged();
    void sectionChanged();
    void emptyStateTextChanged();
    void streakChipCountChanged();

private:
    void reloadWidgets();
    void followCounts();
    void dateTurned();
    // The logging date of the selected day; invalid without a clock.
    QDateTime selectedDate() const;

    QPointer<DailyLogsViewModel> m_dailyLogs;
    QPointer<PendingLogsViewModel> m_pendingLogs;
    QPointer<CameraOpenStatusViewModel> m_camera;
    QPointer<PathModel> m_path;
    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<StreakViewModel> m_streak;
    QPointer<WidgetCenter> m_widgets;
    QPointer<AppEnvironment> m_environment;
    QList<QMetaObject::Connection> m_connections;
};
