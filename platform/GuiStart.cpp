#include "platform/GuiStart.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace GuiStart {
namespace {

// The options of Qt's GUI application and of its X11 platform that take the next argument
// as their value, and those that take none. Either may be written with one dash or two.
const char *const valued[]
    = { "platformpluginpath", "platform", "platformtheme", "qwindowgeometry", "qwindowtitle", "qwindowicon",
          "plugin", "session", "style", "display", "geometry", "title", "icon", "name", "visual" };
const char *const flags[] = { "reverse", "testability", "nograb", "dograb", "sync" };

// The option's name without its dashes, when it is one of Qt's: "platform" for "-platform"
// and "--platform"; empty otherwise.
QString qtOption(const QString &argument, bool *takesValue)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    // Options Qt reads with their value after "=".
    if (name.startsWith(QLatin1String("qmljsdebugger=")) || name.startsWith(QLatin1String("style="))) {
        *takesValue = false;
        return name.section(QLatin1Char('='), 0, 0);
    }
    for (const char *option : valued) {
        if (name == QLatin1String(option)) {
            *takesValue = true;
            return name;
        }
    }
    for (const char *option : flags) {
        if (name == QLatin1String(option)) {
            *takesValue = false;
            return name;
        }
    }
    return {};
}

// The value of the last of Qt's options called name; empty when it is not given.
QString lastValue(const QStringList &qtArguments, const QString &name)
{
    QString value;
    for (qsizetype i = 0; i + 1 < qtArguments.size(); ++i) {
        bool takesValue = false;
        if (qtOption(qtArguments.at(i), &takesValue) == name && takesValue)
            value = qtArguments.at(++i);
    }
    return value;
}

bool isGnome()
{
    return qgetenv("XDG_CURRENT_DESKTOP").toLower().contains("gnome")
        || qgetenv("XDG_SESSION_DESKTOP").toLower().contains("gnome");
}

// Asks the X server of display for a connection as Qt's X11 platform will, through libxcb;
// empty when it answers. A machine without libxcb cannot start that platform either, which
// Qt's own start then says.
QString askX11(const QString &display)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Kept loaded: Qt's platform loads the same library next.
    void *library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return {};
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return {};
    const QByteArray name = display.toLocal8Bit();
    // A server whose last client has just gone resets, and a connection that lands in that
    // moment is dropped: another program that closed as this one started, or this probe itself.
    // So a dropped connection is asked again a few times, and one that answers stays open for
    // the life of the process, which keeps a lone server (Xvfb, a kiosk) from resetting between
    // this probe and Qt's own connection.
    static QHash<QByteArray, void *> held;
    int error = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
            ::usleep(100 * 1000);
        void *connection = connect(name.constData(), nullptr);
        error = hasError(connection);
        if (error == 0) {
            if (held.contains(name))
                disconnect(connection);
            else
                held.insert(name, connection);
            return {};
        }
        disconnect(connection);
        if (error != 1) // anything but a dropped connection does not change by asking again
            break;
    }
    switch (error) {
    case 5: // the name cannot be read as a display
        return QStringLiteral("%1 is not the name of a display").arg(display);
    case 6: // no such screen on that display
        return QStringLiteral("the display %1 has no such screen").arg(display);
    default: // no server there, or it refused this user
        return QStringLiteral("the display %1 does not answer (no X server runs there, or it does not let "
                              "this user in)")
            .arg(display);
    }
#else
    Q_UNUSED(display);
    return {};
#endif
}

// Connects to the Wayland compositor's socket; empty when it answers.
QString askWayland()
{
#if defined(Q_OS_UNIX)
    QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!QDir::isAbsolutePath(socket)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("no Wayland display can be found (XDG_RUNTIME_DIR is not set)");
        socket = runtime + QLatin1Char('/') + socket;
    }
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return QStringLiteral("the Wayland display %1 has a name too long for a socket").arg(socket);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    if (!answers)
        return QStringLiteral("the Wayland display %1 does not answer").arg(socket);
#endif
    return {};
}

// Why a platform cannot show a window here; empty when it can, or when it needs no display.
QString whyNot(const QString &platform, const QStringList &qtArguments)
{
    if (platform.startsWith(QLatin1String("xcb"))) {
        QString display = lastValue(qtArguments, QStringLiteral("display"));
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                return QStringLiteral("no X11 display to open a window on (DISPLAY is not set; on Wayland, "
                                      "set QT_QPA_PLATFORM=wayland)");
            return QStringLiteral("no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
        }
        return askX11(display);
    }
    if (platform.startsWith(QLatin1String("wayland")))
        return askWayland();
    return {};
}

// While a guard lives: the program, the platforms tried, the handler it replaced and Qt's
// lines held back.
struct Held
{
    QtMsgType type;
    QByteArray category;
    QString message;
};
QString s_program;
QStringList s_platforms;
QtMessageHandler s_previous = nullptr;
QList<Held> s_held;

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        // Qt's next step is an abort: the start ends here, saying why, with nothing of the
        // program's own begun.
        const QByteArray line
            = (s_program + QStringLiteral(": ") + StartGuard::sentence(s_platforms, message)).toLocal8Bit();
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
    s_held.append({ type, QByteArray(context.category ? context.category : "default"), message });
}

} // namespace

QStringList fromArgv(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

Arguments split(const QStringList &arguments)
{
    Arguments split;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool takesValue = false;
        if (i == 0 || qtOption(arguments.at(i), &takesValue).isEmpty()) {
            split.own.append(arguments.at(i));
            continue;
        }
        split.qt.append(arguments.at(i));
        if (takesValue && i + 1 < arguments.size())
            split.qt.append(arguments.at(++i));
    }
    return split;
}

QStringList platforms(const QStringList &qtArguments)
{
    QString chosen = lastValue(qtArguments, QStringLiteral("platform"));
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        // As Qt picks for the desktop session: Wayland where the session is one (but on
        // GNOME, where Qt keeps to X11), else X11.
        const QByteArray session = qgetenv("XDG_SESSION_TYPE");
        chosen = session == "wayland" && !isGnome() ? QStringLiteral("wayland") : QStringLiteral("xcb");
    }
    QStringList keys;
    for (const QString &platform : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys.append(platform.section(QLatin1Char(':'), 0, 0).trimmed());
    return keys;
}

QString whyNoWindow(const QStringList &qtArguments)
{
    QString first;
    for (const QString &platform : platforms(qtArguments)) {
        const QString why = whyNot(platform, qtArguments);
        if (why.isEmpty())
            return {};
        if (first.isEmpty())
            first = why;
    }
    return first;
}

void useOffscreen(int &argc, char **argv)
{
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        bool takesValue = false;
        if (qtOption(QString::fromLocal8Bit(argv[i]), &takesValue) == QLatin1String("platform")) {
            i += takesValue ? 1 : 0;
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

StartGuard::StartGuard(QString program, QStringList platforms)
{
    s_program = std::move(program);
    s_platforms = std::move(platforms);
    s_held.clear();
    s_previous = qInstallMessageHandler(&holdOrEnd);
}

StartGuard::~StartGuard()
{
    qInstallMessageHandler(s_previous);
    // Qt started: what it said on the way is printed as it would have been.
    const QList<Held> held = std::exchange(s_held, {});
    for (const Held &line : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, line.category.constData());
        if (s_previous) {
            s_previous(line.type, context, line.message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(line.type, context, line.message)));
            std::fflush(stderr);
        }
    }
    s_previous = nullptr;
}

QString StartGuard::sentence(const QStringList &platforms, const QString &qtMessage)
{
    // Qt lists the platforms it has after "Available platform plugins are:".
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*)"));
    QString installed = available.match(qtMessage).captured(1).trimmed();
    if (installed.endsWith(QLatin1Char('.')))
        installed.chop(1);
    const QString tried = platforms.join(QStringLiteral(", "));
    if (!installed.isEmpty())
        return QStringLiteral("no window can be opened: the platform %1 could not be started (this "
                              "machine has %2)")
            .arg(tried, installed);
    const QString first = qtMessage.section(QLatin1Char('\n'), 0, 0).trimmed();
    return QStringLiteral("no window can be opened: the platform %1 could not be started (%2)")
        .arg(tried, first);
}

} // namespace GuiStart
