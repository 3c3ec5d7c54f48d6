#pragma once

#include "services/AppEnvironment.h"
#include "settings/GoalRegeneration.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqml.h>

// The goal questionnaire: five steps (workouts, height and weight, goal type, goal
// weight, weekly rate) that start from the stored profile, the progress bar's fill, and
// the answers handed back on the last step. It stores nothing itself.
class AutoGeneratePlanViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QStringList pages READ pages CONSTANT)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(QString currentPage READ currentPage NOTIFY pageChanged)
    Q_PROPERTY(double progress READ progress NOTIFY pageChanged)
    Q_PROPERTY(bool isLastPage READ isLastPage NOTIFY pageChanged)
    // Raw texts: "0-2", "3-5", "6+".
    Q_PROPERTY(QString workout READ workout WRITE setWorkout NOTIFY answersChanged)
    Q_PROPERTY(QStringList workoutOptions READ workoutOptions CONSTANT)
    // "Lose weight", "Maintain", "Gain weight".
    Q_PROPERTY(QString goalType READ goalType WRITE setGoalType NOTIFY answersChanged)
    Q_PROPERTY(QStringList goalTypeOptions READ goalTypeOptions CONSTANT)
    // The unit system the height-and-weight step shows; a flip shows the weight converted
    // but keeps it in the unit it was given in until the user turns the wheel.
    Q_PROPERTY(bool bodyMetric READ bodyMetric WRITE setBodyMetric NOTIFY answersChanged)
    Q_PROPERTY(int heightCm MEMBER m_heightCm NOTIFY answersChanged)
    Q_PROPERTY(int heightFt MEMBER m_heightFt NOTIFY answersChanged)
    Q_PROPERTY(int heightIn MEMBER m_heightIn NOTIFY answersChanged)
    // The weight answer in the unit the step shows.
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY answersChanged)
    // The stored unit system, in which the goal weight and the rate are asked.
    Q_PROPERTY(bool isMetric READ isMetric NOTIFY servicesChanged)
    Q_PROPERTY(QString weightUnit READ weightUnit NOTIFY servicesChanged)
    // The weight answer in the stored unit system.
    Q_PROPERTY(qint64 currentWeight READ currentWeight NOTIFY answersChanged)
    Q_PROPERTY(qint64 offset READ offset WRITE setOffset NOTIFY answersChanged)
    Q_PROPERTY(qint64 goalWeight READ goalWeight NOTIFY answersChanged)
    Q_PROPERTY(double rate READ rate WRITE setRate NOTIFY answersChanged)
    Q_PROPERTY(double rateLow READ rateLow NOTIFY servicesChanged)
    Q_PROPERTY(double rateHigh READ rateHigh NOTIFY servicesChanged)
    // The middle range label's number: fixed per unit, not the midpoint.
    Q_PROPERTY(double rateMiddle READ rateMiddle NOTIFY servicesChanged)
    // "Loss Weight speed per week" or "Gain Weight speed per week", by the offset's sign.
    Q_PROPERTY(QString rateHeading READ rateHeading NOTIFY answersChanged)

public:
    explicit AutoGeneratePlanViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    // Reads the starting answers from the stored profile.
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    QStringList pages() const;
    int pageIndex() const { return m_index; }
    QString currentPage() const { return pages().value(m_index); }
    double progress() const;
    bool isLastPage() const { return m_index == pages().size() - 1; }

    QString workout() const { return rawValue(m_workout); }
    void setWorkout(const QString &raw);
    QStringList workoutOptions() const;
    QString goalType() const;
    // Choosing a goal type starts the goal weight at that type's preset: 10 lb (5 kg)
    // under or over the current weight, or the current weight itself to maintain.
    void setGoalType(const QString &text);
    QStringList goalTypeOptions() const;
    bool bodyMetric() const { return m_bodyMetric; }
    void setBodyMetric(bool metric);
    int weight() const;
    // A weight equal to the one shown changes nothing.
    void setWeight(int weight);
    bool isMetric() const { return m_metric; }
    QString weightUnit() const;
    qint64 currentWeight() const;
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 offset);
    // current weight + offset, at least 1.
    qint64 goalWeight() const;
    double rate() const { return m_rate; }
    void setRate(double rate);
    double rateLow() const { return m_metric ? 0.1 : 0.2; }
    double rateHigh() const { return m_metric ? 1.5 : 3.0; }
    double rateMiddle() const { return m_metric ? 0.8 : 1.5; }
    QString rateHeading() const;

    // "Back": true when the questionnaire closes (on the first step).
    Q_INVOKABLE bool back();
    // "Next" / "Auto Generate Goals": true on the last step, after `finished`.
    Q_INVOKABLE bool next();

    NewGoalData newGoalData() const;

signals:
    void servicesChanged();
    void environmentChanged();
    void pageChanged();
    void answersChanged();
    // The last step's button: the answers are ready in newGoalData().
    void finished();

private:
    void presetOffset();
    // The weight answer as it shows in one unit system (BodyMeasures::shownIn).
    qint64 weightIn(bool metric) const;

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    int m_index = 0;
    bool m_movedOnce = false;
    WorkoutAmount m_workout = WorkoutAmount::low;
    int m_goalType = 2; // "Gain weight"
    bool m_metric = false;
    bool m_bodyMetric = false;
    int m_heightCm = 0, m_heightFt = 0, m_heightIn = 0;
    // The weight answer in the unit it was given in (metric or not): the body's weight
    // until the user turns the wheel.
    int m_weight = 0;
    bool m_weightMetric = false;
    qint64 m_offset = 0;
    double m_rate = 1.0;
};
