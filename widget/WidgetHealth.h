#pragma once

#include "model/Exercise.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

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

// Tells an open widget that the health data changed: another program wrote samples into
// the health file or its write-ahead log, or made the file. Watches both files and their
// folder (for a file made or replaced later) and reports once the writes have settled for
// a moment, and only when a file's size or modification time really moved: the widget's
// own reads touch the files' metadata but not those.
class WidgetHealthWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settle { 250 };

    explicit WidgetHealthWatcher(QString filePath, QObject *parent = nullptr);

signals:
    void changed();

private:
    void watch();
    QString signature() const;

    QString m_filePath;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_seen;
};
