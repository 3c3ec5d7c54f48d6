#pragma once

#include "model/WeightLog.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

Q_MOC_INCLUDE("store/Persistence.h")
Q_MOC_INCLUDE("services/Preferences.h")

Q_MOC_INCLUDE("services/Analytics.h")
class Analytics;
class Clock;
class PersistenceController;
class Preferences;

// The user's weight history for the views: every stored weight entry, oldest first,
// the entries of the last `weightDays` days, the latest entry and the progress towards
// the goal weight; records a new current weight. It follows the store: any committed
// change of weight entries refetches, in performFetch() only.
class DefaultWeightLogsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
    // Where a new weight is reported ("weight_logged").
    Q_PROPERTY(Analytics *analytics MEMBER m_analytics)
    Q_PROPERTY(int weightDays READ weightDays WRITE setWeightDays NOTIFY weightDaysChanged)
    Q_PROPERTY(QVariantList logs READ logsVariant NOTIFY logsChanged)
    Q_PROPERTY(QVariantList filteredByDate READ filteredByDateVariant NOTIFY logsChanged)
    Q_PROPERTY(bool hasLogs READ hasLogs NOTIFY logsChanged)
    // The latest entry, or null.
    Q_PROPERTY(QVariant mostRecentLog READ mostRecentLogVariant NOTIFY logsChanged)
    // Whole percent towards the goal weight, or null.
    Q_PROPERTY(QVariant goalProgress READ goalProgressVariant NOTIFY goalProgressChanged)
    // The label of the user's current BMI category, written by the progress page.
    Q_PROPERTY(QString bmiCategory READ bmiCategory WRITE setBmiCategory NOTIFY bmiCategoryChanged)
    // The description of the last failed save; empty after a good one.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    explicit DefaultWeightLogsViewModel(QObject *parent = nullptr);
    // clock null: the store's clock.
    DefaultWeightLogsViewModel(PersistenceController *store, Preferences *preferences, const Clock *clock,
        QObject *parent = nullptr);

    PersistenceController *store() const;
    void setStore(PersistenceController *store);
    Preferences *preferences() const;
    void setPreferences(Preferences *preferences);

    int weightDays() const { return m_weightDays; }
    // Stores the value and fetches again, even when it is unchanged.
    void setWeightDays(int days);

    const QList<WeightLog> &logs() const { return m_logs; }
    const QList<WeightLog> &filteredByDate() const { return m_filtered; }
    bool hasLogs() const { return !m_logs.isEmpty(); }
    std::optional<WeightLog> mostRecentLog() const;
    std::optional<qint64> goalProgress() const;
    std::optional<bool> isMostRecentLogToday() const;
    QString bmiCategory() const { return m_bmiCategory; }
    void setBmiCategory(const QString &label);
    QString saveError() const { return m_saveError; }

    // Reads every weight entry again and publishes it. A failed fetch is logged and
    // keeps what was shown.
    Q_INVOKABLE void performFetch();
    // Records a new current weight in the preferred unit: replaces today's entry, or
    // adds one (also the very first). False when the store could not save it; the
    // reason is in saveError and the app goes on.
    Q_INVOKABLE bool updateWeight(qint64 newWeight);
    // The same in the unit system it was given in, which the entry keeps; the body's weight
    // is set only once the entry is saved, so a refused save changes nothing.
    bool recordWeight(qint64 newWeight, MeasurementType unit);

    // Every stored weight entry, oldest first. Throws StoreError.
    static QList<WeightLog> fetchAll(PersistenceController &store);
    // Progress in whole percent from a weight towards a goal in the same unit: weight /
    // goal below the goal, goal / weight at or above it, truncated. None for 0 against 0.
    static std::optional<qint64> goalProgress(double weight, double goal);
    // The entries dated no earlier than `days` calendar days before now (in zone).
    static QList<WeightLog> filterByDays(
        const QList<WeightLog> &logs, int days, const QDateTime &now, const QTimeZone &zone);

signals:
    void storeChanged();
    void preferencesChanged();
    void weightDaysChanged();
    void logsChanged();
    void goalProgressChanged();
    void bmiCategoryChanged();
    void saveErrorChanged();

private:
    void publish(QList<WeightLog> logs);
    // The clock handed in, else the store's; only with a store.
    const Clock &clock() const;
    void setSaveError(const QString &error);

    QPointer<PersistenceController> m_store;
    QPointer<Preferences> m_preferences;
    QPointer<Analytics> m_analytics;

public:
    void setAnalytics(Analytics *analytics);
    const Clock *m_clock = nullptr;
    QMetaObject::Connection m_storeConnection;
    QList<QMetaObject::Connection> m_preferenceConnections;
    int m_weightDays = 90;
    QList<WeightLog> m_logs;
    QList<WeightLog> m_filtered;
    QString m_bmiCategory = QStringLiteral("Healthy");
    QString m_saveError;

    QVariantList logsVariant() const;
    QVariantList filteredByDateVariant() const;
    QVariant mostRecentLogVariant() const;
    QVariant goalProgressVariant() const;
};
