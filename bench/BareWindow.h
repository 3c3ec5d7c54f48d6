#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace BenchSupport {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A bare Qt Quick window of the given size with one white rectangle, loaded by the QML
// engine: what any Qt Quick program pays before its first frame. It prints "first-frame"
// after that frame, then quits or keeps running (for a memory reading) as asked.
inline int bareWindow(int argc, char **argv, int width, int height, bool quitAfterFirstFrame)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; visible: true\n"
                                   "Rectangle { anchors.fill: parent; color: \"white\" } }")
                        .arg(width)
                        .arg(height)
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [connection, quitAfterFirstFrame] {
            QObject::disconnect(*connection);
            QTextStream(stdout) << "first-frame" << Qt::endl;
            if (quitAfterFirstFrame)
                QCoreApplication::exit(0);
        },
        // Quitting must wait for the GUI thread; otherwise as the app reports its frame.
        quitAfterFirstFrame ? Qt::QueuedConnection : Qt::AutoConnection);
    return app.exec();
}

// A figure of process pid's memory in KiB from /proc (field "VmRSS:" now, "VmHWM:" its
// peak so far); -1 where it cannot be read.
inline qint64 statusKilobytes(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The resident memory of process pid in KiB, from /proc; -1 where it cannot be read.
inline qint64 residentKilobytes(qint64 pid)
{
    return statusKilobytes(pid, "VmRSS:");
}

// How many shared libraries process pid has mapped (plugins included), from
// /proc/pid/maps; -1 where it cannot be read.
inline int sharedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0)
            continue;
        const QByteArray path = line.mid(at);
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (name.endsWith(".so") || name.contains(".so."))
            files.insert(path);
    }
    return int(files.size());
}

} // namespace BenchSupport
