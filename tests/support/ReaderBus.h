#pragma once

#include "Deadline.h"
#include "app/AppContext.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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
        && (!setsTheClock || !fakeTimeLibrary().isEmpty()) && probe.waitForFinished(Deadline::ms(20000))
        && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (ready)
        return {};
    return QStringLiteral(
        "needs Xvfb%1, dbus-run-session, at-spi2-core, python3-pyatspi%2 (scripts/install-deps.sh)")
        .arg(acts ? QStringLiteral(", xdotool") : QString(),
            setsTheClock ? QStringLiteral(" and faketime") : QString());
}

// A step of a run: once the line `first` is heard after the step before acted (the first
// step: since the start), the listener acts `second` (see atspi_events.py).
using Step = QPair<QString, QString>;

// Onboarded and signed in on this device, in the data root the app starts on, at `start`;
// `more` sets the rest up.
inline void signedIn(const QDateTime &start, const std::function<void(AppContext &)> &more = {})
{
    FixedClock clock(start, QTimeZone::utc());
    ScopedClock installed(&clock);
    AppContext context(AppContext::Options { .startServices = false });
    context.preferences().setOnboarded(true);
    context.auth()->signInWithGoogle();
    QTRY_VERIFY(context.auth()->property("signedIn").toBool());
    if (more)
        more(context);
}

// What a run of the listener heard and said (standard output), what went wrong on the way
// (standard error), and whether it ended by itself within its deadline.
struct Heard
{
    QString out;
    QString err;
    bool ended = false;
    QStringList lines() const { return out.split(QLatin1Char('\n')); }
    // Everything, for a failure's message.
    QString all() const { return out + err; }
};

// Runs `program` under the listener (atspi_events.py) with its `options` (--activate,
// --then, --until...) for up to `seconds`, stretched by the suite's deadline factor, in
// the environment `base`. Every run has a session bus, an accessibility bus, a display and a
// runtime folder of its own: two runs at once (two tests, or a test and a desktop's reader)
// never meet on the accessibility bus's socket, which is made in the runtime folder, nor
// on the app's own sockets there; and no clock the test runs on reaches the program.
inline Heard listen(int seconds, const QStringList &options, const QStringList &program,
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    const int deadline = Deadline::ms(seconds * 1000) / 1000;
    const QStringList arguments = QStringList { QStringLiteral("--"), QStringLiteral("/usr/bin/python3"),
        listener(), QString::number(deadline) }
        + options + QStringList { QStringLiteral("--") } + program;
    // The program runs on the clock its command gives alone: a clock the test itself may
    // run on (shared with its children) would move the program's start.
    for (const QString &key : env.keys()) {
        if (key.startsWith(QLatin1String("FAKETIME")) || key == QLatin1String("LD_PRELOAD"))
            env.remove(key);
    }
    QTemporaryDir runtime;
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const char *shared :
        { "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY" })
        env.remove(QLatin1String(shared));
    // The listener and the program wait as long as the test does.
    env.insert(QStringLiteral("BRIVO_TEST_DEADLINE_FACTOR"), QString::number(Deadline::factor()));
    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(QStringLiteral("dbus-run-session"), arguments);
    Heard heard;
    heard.ended = reader.waitForFinished((deadline + Deadline::ms(60000) / 1000) * 1000);
    if (!heard.ended) {
        reader.kill();
        reader.waitForFinished();
    }
    heard.out = QString::fromUtf8(reader.readAllStandardOutput());
    heard.err = QString::fromUtf8(reader.readAllStandardError());
    return heard;
}

// The command that runs the program `app` on its own clock from `start` (UTC), with the
// variables of `environment` (KEY=VALUE) set besides.
inline QStringList onClock(const QDateTime &start, const QString &app, const QStringList &environment = {})
{
    return QStringList { QStringLiteral("env"), QStringLiteral("LD_PRELOAD=%1").arg(fakeTimeLibrary()),
        QStringLiteral("FAKETIME=@%1").arg(start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
        QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1"), QStringLiteral("TZ=UTC") }
    + environment + QStringList { app };
}

// Runs the program `app` under the listener on the data root `root`, on its own clock from
// `start` (UTC) alone, with the steps given, until the lines of `until` are heard after the
// last step acted (or `seconds` pass, stretched as listen() does), with the variables of
// `environment` (KEY=VALUE) set besides and the listener's `more` options (--context, and
// --lands and --tells, which end the run at the first line showing that a step went
// elsewhere: "missed|ACTION|WANTED|HEARD"); everything the listener heard and said, line by
// line.
inline QStringList hear(const QString &app, const QString &root, const QDateTime &start,
    const QList<Step> &steps, const QStringList &until, int seconds, const QStringList &environment = {},
    const QStringList &more = {})
{
    QStringList options = QStringList { QStringLiteral("--activate") } + more;
    for (const auto &[line, action] : steps)
        options << QStringLiteral("--then") << line << action;
    for (const QString &line : until)
        options << QStringLiteral("--until") << line;
    const QStringList program = onClock(start, app, environment);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
    return listen(seconds, options, program, env).all().split(QLatin1Char('\n'));
}

// Where each step acted in the lines heard; -1 for one that never acted.
inline QList<qsizetype> acted(const QStringList &lines, const QList<Step> &steps)
{
    QList<qsizetype> at;
    for (const auto &[line, action] : steps)
        at << lines.indexOf(
            QStringLiteral("step|") + action, at.isEmpty() ? 0 : qMax<qsizetype>(0, at.last()) + 1);
    return at;
}

// The steps that did not act as given, each named with what became of it (never acted:
// its line was not heard in time; given up: its node was not there within its deadline);
// empty when every step acted.
inline QString unacted(const QStringList &lines, const QList<Step> &steps)
{
    QStringList wrong;
    const QList<qsizetype> at = acted(lines, steps);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto &[line, action] = steps.at(i);
        if (lines.contains(QStringLiteral("gave up|") + action))
            wrong << QStringLiteral("step %1 (%2) given up: nothing to act on").arg(i + 1).arg(action);
        else if (at.at(i) < 0)
            wrong << QStringLiteral("step %1 (%2) never acted: \"%3\" not heard after the step before")
                         .arg(i + 1)
                         .arg(action, line);
    }
    return wrong.join(QLatin1Char('\n'));
}

} // namespace ReaderBus
