#pragma once

#include "model/Exercise.h"

#include <QList>
#include <QString>

class Clock;

// Today's health data as the widget reads it: today's step count as the app counts it
// (DaySteps) and, only while step data is permitted, today's workouts as external
// exercises. A missing health file is never created: it reads as no steps and no workouts.
class WidgetHealth
{
public:
    struct Today
    {
        qint64 steps = 0;
        QList<Exercise> workouts; // newest first
    };

    explicit WidgetHealth(QString filePath);
    static QString defaultFilePath();

    Today readToday(const Clock &clock) const;

private:
    QString m_filePath;
};
