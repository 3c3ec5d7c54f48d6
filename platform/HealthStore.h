#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// A quantity measured over a span of time: a step count or kilocalories of active energy.
struct HealthQuantitySample
{
    QUuid id;
    QDateTime start;
    QDateTime end;
    double value = 0;

    bool operator==(const HealthQuantitySample &) const = default;
};

// A workout the health data holds: its activity, span and, when known, the energy burned.
struct HealthWorkout
{
    QUuid id;
    QString activityType; // e.g. "running", "cycling"
    QDateTime start;
    QDateTime end;
    std::optional<double> totalEnergyBurned; // kilocalories

    // Whole minutes from start to end.
    qint64 durationMinutes() const;

    bool operator==(const HealthWorkout &) const = default;
};

// The health data of this device: the user's authorisation for reading it and the step,
// workout and active-energy samples, kept in a local SQLite file in the data root (shared
// by the app and the widget). Nothing is measured here: samples are what was recorded.
// A file that is there already but holds anything besides these tables is another
// program's: it is left exactly as it is, and health data reads as unavailable.
// A sample belongs to a time range when it starts within it (start inclusive, end not).
// Reads answer nothing until reading is authorised. Main thread only.
class HealthStore : public QObject
{
    Q_OBJECT

public:
    enum class AuthorizationStatus { notDetermined, sharingDenied, sharingAuthorized };
    Q_ENUM(AuthorizationStatus)

    // The file "Health.sqlite" in the data root.
    explicit HealthStore(QObject *parent = nullptr);
    explicit HealthStore(const QString &filePath, QObject *parent = nullptr);
    ~HealthStore() override;

    static QString defaultFilePath();
    // False when the file could not be opened; then reads are empty and writes fail.
    bool isHealthDataAvailable() const { return m_open; }

    AuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(AuthorizationStatus status);
    // Asks to read health data: the desktop asks nobody, so a status not yet determined
    // becomes authorised. Answers, on the main thread, whether reading is allowed.
    void requestAuthorization(std::function<void(bool granted)> completion);

    // Records a sample; false when it is invalid (end before start, a negative or
    // non-finite value) or could not be written.
    bool recordSteps(const QDateTime &start, const QDateTime &end, qint64 count);
    bool recordActiveEnergy(const QDateTime &start, const QDateTime &end, double kilocalories);
    bool recordWorkout(const HealthWorkout &workout);

    // Samples starting in [from, to), oldest first. What a write refuses is not read
    // either, wherever the file came from: a sample whose value is negative or not a finite
    // number is not there, and a workout's energy that is reads as unknown (0 kcal burned).
    QList<HealthQuantitySample> stepSamples(const QDateTime &from, const QDateTime &to) const;
    QList<HealthQuantitySample> activeEnergySamples(const QDateTime &from, const QDateTime &to) const;
    QList<HealthWorkout> workouts(const QDateTime &from, const QDateTime &to) const;
    // The whole steps of the samples starting in [from, to).
    qint64 stepCount(const QDateTime &from, const QDateTime &to) const;
    // Steps per span between consecutive boundaries (ascending instants): element i sums
    // the samples starting in [boundaries[i], boundaries[i + 1]). One read for all spans.
    // A sum past the 64-bit range is held at its limit.
    QList<qint64> stepCounts(const QList<QDateTime> &boundaries) const;
    // The steps of each span between consecutive boundaries (n boundaries give n - 1
    // sums), summed by the database; empty when reading is not allowed or fails.
    QList<double> stepSums(const QList<QDateTime> &boundaries) const;
    double activeEnergy(const QDateTime &from, const QDateTime &to) const;

    static HealthStore &shared();

private:
    void open(const QString &filePath);
    bool readable() const;
    // Whether the file at filePath holds the app's tables and nothing else (some of them may
    // still be missing), read without changing it; otherwise why not, in why.
    bool holdsOnlyAppTables(const QString &filePath, QString *why) const;
    bool insertQuantity(const QString &kind, const QDateTime &start, const QDateTime &end, double value);
    QList<HealthQuantitySample> quantities(
        const QString &kind, const QDateTime &from, const QDateTime &to) const;

    QString m_connectionName;
    bool m_open = false;
    AuthorizationStatus m_status = AuthorizationStatus::notDetermined;
};
