#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// What a test needs to hear the real program as a screen reader does: the listener
// (atspi_events.py) runs it on a display and an accessibility bus of its own.
namespace ReaderBus {

inline QString listener()
{
    return QStringLiteral(BRIVO_TEST_DATA_DIR "/../support/atspi_events.py");
}

// The library that runs a program on a clock of the test's choosing, or empty.
inline QString fakeTimeLibrary()
{
    for (const QFileInfo &dir :
        QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString library = dir.filePath() + QStringLiteral("/faketime/libfaketime.so.1");
        if (QFileInfo::exists(library))
            return library;
    }
    return {};
}

// Empty when this machine has what the listener needs (with xdotool where the test acts
// through keys or the pointer, with faketime where it sets the clock); otherwise why the
// test cannot run here.
inline QString lacking(bool acts, bool setsTheClock)
{
    QProcess probe;
    probe.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral("import pyatspi") });
    const bool ready = !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()
        && (!acts || !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        && QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher"))
        && (!setsTheClock || !fakeTimeLibrary().isEmpty()) && probe.waitForFinished(20000)
        && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (ready)
        return {};
    return QStringLiteral(
        "needs Xvfb%1, dbus-run-session, at-spi2-core, python3-pyatspi%2 (scripts/install-deps.sh)")
        .arg(acts ? QStringLiteral(", xdotool") : QString(),
            setsTheClock ? QStringLiteral(" and faketime") : QString());
}

} // namespace ReaderBus
