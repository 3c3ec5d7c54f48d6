#pragma once

#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>

namespace BenchSupport {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The bare window program, built next to the benchmarks: a Qt Quick program that links Qt
// Quick only (see BareWindowMain.cpp for its arguments).
inline QString bareWindowProgram()
{
    return QStringLiteral(BRIVO_BARE_WINDOW_PATH);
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
