/*
 * Condenses bursts of file system events into one changed signal. Events from the watcher restart
 * a single-shot timer, and when it runs out the watch list is refreshed and a text built from
 * sizes and times is compared with the last one seen.
 */
#include "platform/HealthFileWatcher.h"

#include <QDateTime>
#include <QFileInfo>

HealthFileWatcher::HealthFileWatcher(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // A file written by replacing it drops out of the watch; take it up again.
        watch();
        const QString now = signature();
        if (now == m_seen)
            return;
        m_seen = now;
        emit changed();
    });
    watch();
    // The state found at construction is the baseline, so it is not reported as a change.
    m_seen = signature();
}

void HealthFileWatcher::watch()
{
    QStringList paths { QFileInfo(m_filePath).absolutePath() };
    for (const QString &path : { m_filePath, m_filePath + QStringLiteral("-wal") })
        if (QFileInfo::exists(path))
            paths.append(path);
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : paths)
        if (!watched.contains(path))
            m_watcher.addPath(path);
}

QString HealthFileWatcher::signature() const
{
    QString text;
    // A file of 4096 bytes modified at 1000 ms, without a log, gives "4096:1000;-;", so a log that
    // appears or goes counts too.
    for (const QString &path : { m_filePath, m_filePath + QStringLiteral("-wal") }) {
        const QFileInfo info(path);
        text += info.exists()
            ? QStringLiteral("%1:%2;").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
            : QStringLiteral("-;");
    }
    return text;
}
