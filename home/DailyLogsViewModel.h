#pragma once

#include "backend/PendingLogsViewModel.h"
#include "home/DayHealthSource.h"
#include "home/DaySummary.h"
#include "home/LogsListModel.h"
#include "model/DayFigures.h"
#include "model/SummaryData.h"
#include "services/Preferences.h"
#include "ui/SelectedDayModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

Q_MOC_INCLUDE("store/Persistence.h")
class Clock;
class HealthDataRepository;
class PendingLogsViewModel;
class PersistenceController;
class Preferences;
class SelectedDayModel;

// The selected day's log: its foods and exercises from the store (a live query that
// refetches when the store changes), the day's workouts and steps from the health data,
// the merged newest-first list and the day's totals, made again when the body measures
// change. Day loads are numbered: only the
// newest one applies, so a slow answer for a day no longer selected is dropped. Days
// follow the clock it is made with. GUI thread only (the store is not thread-safe).
class DailyLogsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the day's log.")
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY collaboratorsChanged)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY collaboratorsChanged)
    Q_PROPERTY(
        SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY collaboratorsChanged)
    // The analysis queue: a correction that fails or is dismissed brings its food back.
    Q_PROPERTY(
        PendingLogsViewModel *pendingLogs READ pendingLogs WRITE setPendingLogs NOTIFY collaboratorsChanged)
    Q_PROPERTY(LogsListModel *logs READ logsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY summaryDataChanged)
    // The day's totals (every one 0 before the first).
    Q_PROPERTY(SummaryData summaryData READ summaryValue NOTIFY summaryDataChanged)
    // The day's figures against the goals, burned calories added as the preference says:
    // what home's cards draw.
    Q_PROPERTY(DayFigures figures READ figures NOTIFY figuresChanged)
    Q_PROPERTY(bool stepsGranted READ stepsGranted NOTIFY stepsChanged)
    Q_PROPERTY(qint64 selectedDaySteps READ selectedDaySteps NOTIFY stepsChanged)
    Q_PROPERTY(QVariantList weekSteps READ weekStepsVariant NOTIFY stepsChanged)
    // Why steps cannot be shown: "notRequested" or "noData"; "granted" when they can.
    Q_PROPERTY(QString stepsPermissionStatus READ stepsPermissionText NOTIFY stepsChanged)
    // The selected day's weekday, 0 (Sunday) to 6 (Saturday); null without a selected day.
    Q_PROPERTY(QVariant selectedWeekdayIndex READ selectedWeekdayIndexVariant NOTIFY stepsChanged)
    // The day's exercises (Exercise values), native and from the health data, newest first.
    Q_PROPERTY(QVariantList exercises READ exercisesVariant NOTIFY exercisesChanged)

public:
    // clock is not owned and outlives the view model.
    explicit DailyLogsViewModel(const Clock &clock, QObject *parent = nullptr);
    ~DailyLogsViewModel() override;

    PersistenceController *store() const;
    void setStore(PersistenceController *store);
    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);
    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    // The health data, read through the app's repository (not owned); a source of the
    // caller's (tests) takes its place when given.
    void setHealthRepository(HealthDataRepository *repository);
    void setHealthSource(DayHealthSource *source);
    const Clock &clock() const { return m_clock; }
    PendingLogsViewModel *pendingLogs() const { return m_pendingLogs; }
    void setPendingLogs(PendingLogsViewModel *queue);

    // Follows the selected day from now on and loads it once the steps permission is
    // known. Each call starts afresh.
    Q_INVOKABLE void start();
    // Re-reads the steps permission and, when granted, the steps and the day's workouts;
    // the store is not read again. The app calls it when it becomes active and when the
    // health file changes.
    Q_INVOKABLE void refreshHealthData();
    // Asks for the health data, then refreshes.
    Q_INVOKABLE void requestStepsAccess();
    // In memory only, until the next reload: the correction and re-description pages hide
    // the entry they are replacing.
    Q_INVOKABLE void removeFood(const QString &id);
    Q_INVOKABLE void removeExercise(const QString &id);
    void removeFood(const QUuid &id);
    void removeExercise(const QUuid &id);

    LogsListModel *logsModel() { return &m_logs; }
    const QList<Food> &foods() const { return m_foods; }
    const QList<Exercise> &exercises() const { return m_exercises; }
    const QList<Exercise> &externalExercises() const { return m_externalExercises; }
    const QList<LogEntry> &logs() const { return m_logs.entries(); }
    const std::optional<SummaryData> &summaryData() const { return m_summary; }
    bool hasSummary() const { return m_summary.has_value(); }
    SummaryData summaryValue() const { return m_summary.value_or(SummaryData {}); }
    const DayFigures &figures() const { return m_figures; }
    bool loading() const { return m_loading; }
    StepsPermission stepsPermissionStatus() const { return m_stepsStatus; }
    bool stepsGranted() const { return m_stepsStatus == StepsPermission::granted; }
    const QHash<int, qint64> &pastMonthSteps() const { return m_pastMonthSteps; }
    qint64 selectedDaySteps() const;
    QList<qint64> weekSteps() const;
    QVariantList weekStepsVariant() const;
    QString stepsPermissionText() const;
    std::optional<int> selectedWeekdayIndex() const;
    QVariant selectedWeekdayIndexVariant() const;
    QVariantList exercisesVariant() const;
    // The day the lists show (the logging date of the selected day when it was loaded).
    QDateTime lastDate() const { return m_lastDate; }

    // The first moment of date's day and of the next day, in zone; a day's entries run
    // from the first, included, to the second, excluded.
    static std::pair<QDateTime, QDateTime> dayBounds(const QDateTime &date, const QTimeZone &zone);
    // Exercises newest first (native before external on equal dates), and the merged log
    // of foods and those exercises, newest first (a food before an exercise on equal dates).
    static QList<Exercise> mergeExercises(const QList<Exercise> &native, const QList<Exercise> &external);
    static QList<LogEntry> mergeLogs(const QList<Food> &foods, const QList<Exercise> &exercises);

signals:
    void collaboratorsChanged();
    void loadingChanged();
    // Each time the day's totals are published (also when they did not change).
    void summaryDataChanged();
    // When the day's figures changed: new totals, goals or burned-calories preference.
    void figuresChanged();
    void stepsChanged();
    void exercisesChanged();

private:
    DayHealthSource *health();
    void setLoading(bool loading);
    void selectedDayChanged();
    void loadDay(const QDateTime &date);
    // Reads the day's foods and exercises from the store; false when the read failed.
    bool fetchStoredDay(QList<Food> &foods, QList<Exercise> &native) const;
    void applyStoredDay(const QList<Food> &foods, const QList<Exercise> &native);
    void publish();
    void bodyChanged();
    void updateFigures();
    void storeChanged(const QStringList &entities);
    void refetchDay();
    void watchCorrections();
    int selectedOffset() const;
    QDateTime selectedDate() const;
    void setPastMonthSteps(const QHash<int, qint64> &steps);
    // What the day's figures are made from: the steps indexed from today as the clock has
    // it now, also when they were read on an earlier date (the day turned since).
    DayFigureInputs figureInputs() const;

    QPointer<PersistenceController> m_store;
    QPointer<Preferences> m_preferences;
    QPointer<SelectedDayModel> m_selectedDay;
    const Clock &m_clock;
    HealthDataRepository *m_repository = nullptr;
    QPointer<PendingLogsViewModel> m_pendingLogs;
    DayHealthSource *m_externalSource = nullptr;
    DayHealthSource *m_ownSource = nullptr;
    QMetaObject::Connection m_storeConnection;
    QList<QMetaObject::Connection> m_queueConnections;

    LogsListModel m_logs;
    QList<Food> m_foods;
    QList<Exercise> m_exercises;
    QList<Exercise> m_nativeExercises;
    QList<Exercise> m_externalExercises;
    std::optional<SummaryData> m_summary;
    DayFigures m_figures;
    bool m_loading = true;
    StepsPermission m_stepsStatus = StepsPermission::notRequested;
    QHash<int, qint64> m_pastMonthSteps;
    // The date the steps above count their index from (34 is that day).
    QDate m_stepsToday;
    QDateTime m_lastDate;
    int m_lastOffset = 0;
    bool m_started = false;
    // The number of the newest day load; an answer of any older load is dropped.
    quint64 m_generation = 0;
    bool m_loadInFlight = false;
    bool m_bodyChangePending = false;
};
