#pragma once

#include "model/Exercise.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class HealthDataRepository;

// Whether step data can be shown: granted, or refused because nobody asked yet or because
// the past two weeks hold no step.
enum class StepsPermission { granted, notRequested, noData };

// What the daily log asks of the health data: the steps permission, the steps of the past
// five weeks by day index (34 today, 0 thirty-four days ago; days without steps absent or
// 0), and the workouts that started on a day, as external exercises. Every answer comes
// back later, on the GUI thread; a failure answers "refused", no steps or no workouts.
class DayHealthSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void permissionStatus(std::function<void(StepsPermission)> done) = 0;
    virtual void requestPermission(std::function<void()> done) = 0;
    virtual void stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done) = 0;
    virtual void exercises(const QDateTime &day, std::function<void(QList<Exercise>)> done) = 0;
};

// The daily log's health data through the app's one health repository.
class RepositoryDaySource : public DayHealthSource
{
    Q_OBJECT

public:
    // repository is not owned and outlives the source.
    explicit RepositoryDaySource(HealthDataRepository &repository, QObject *parent = nullptr);

    void permissionStatus(std::function<void(StepsPermission)> done) override;
    void requestPermission(std::function<void()> done) override;
    void stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done) override;
    void exercises(const QDateTime &day, std::function<void(QList<Exercise>)> done) override;

private:
    HealthDataRepository &m_repository;
};
