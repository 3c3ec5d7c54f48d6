#pragma once

// The displays a program can meet when it starts: none at all, one that is named but does
// not answer (no X server runs there), and a real one (an X server of the test's own, where
// Xvfb is installed). Header-only; used by the tests that start the programs.

#include "Deadline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

namespace Displays {

// The environment with no display named and no platform chosen.
inline QProcessEnvironment none(QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    return env;
}

// An X display name no server answers on: neither its socket nor its lock file is there.
// It is looked for far above the numbers servers take (an X server of a test's own takes
// the lowest free one, Live below), from a place of the process's own, so a server that
// starts meanwhile does not take the one just found.
inline QString silentName()
{
    const int from = 20000 + int(QCoreApplication::applicationPid() % 20000);
    for (int number = from; number < from + 400; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return QStringLiteral(":%1").arg(from + 400);
}

// The environment with an X display named that does not answer.
inline QProcessEnvironment silent(QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env = none(env);
    env.insert(QStringLiteral("DISPLAY"), silentName());
    return env;
}

// An X server of the test's own while the object lives (Xvfb picks a free display and says
// which); invalid where Xvfb is not installed or did not start.
class Live
{
public:
    Live()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("800x600x24") });
        if (!m_server.waitForStarted(Deadline::ms(10000)))
            return;
        // The display's number, on a line of its own, once the server takes connections.
        QByteArray said;
        while (!said.contains('\n') && m_server.waitForReadyRead(Deadline::ms(20000)))
            said += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        if (ok)
            m_name = QStringLiteral(":%1").arg(number);
    }
    ~Live()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(Deadline::ms(5000));
    }
    Live(const Live &) = delete;
    Live &operator=(const Live &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }
    QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const
    {
        env = none(env);
        env.insert(QStringLiteral("DISPLAY"), m_name);
        return env;
    }

private:
    QProcess m_server;
    QString m_name;
};

} // namespace Displays
