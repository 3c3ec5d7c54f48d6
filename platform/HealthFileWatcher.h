#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

// Tells its owner that the health data changed: another program wrote samples into the
// health file or its write-ahead log, or made the file. Watches both files and their
// folder (for a file made or replaced later) and reports once the writes have settled for
// a moment, and only when a file's size or modification time really moved: reads of the
// file touch its metadata but not those. The app's home page and the widgets follow the
// health data through it.
class HealthFileWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settle { 250 };

    explicit HealthFileWatcher(QString filePath, QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }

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
