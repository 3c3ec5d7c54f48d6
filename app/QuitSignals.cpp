#include "app/QuitSignals.h"

#include "app/AppLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kSignals[3] = { SIGTERM, SIGINT, SIGHUP };

// The pipe's ends; the handler may only touch what is async-signal-safe.
int g_pipe[2] = { -1, -1 };

void onSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}
} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (g_pipe[0] != -1)
        return; // one instance per process: the handler has only one pipe to write to
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::onReadable);

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kSignals[i], nullptr, &m_previous[i]);
        // Started with the terminal's signals ignored (`nohup brivo &`, a background job of
        // a script), the app keeps ignoring them, as command-line programs do: whoever
        // started it asked it to outlive the terminal. The end of the session still
        // reaches it as SIGTERM.
        if (kSignals[i] != SIGTERM && m_previous[i].sa_handler == SIG_IGN) {
            m_kept[i] = true;
            continue;
        }
        ::sigaction(kSignals[i], &action, nullptr);
    }
    m_active = true;
}

QuitSignals::~QuitSignals()
{
    if (!m_active)
        return;
    restoreHandlers();
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::restoreHandlers()
{
    if (m_restored)
        return;
    m_restored = true;
    for (int i = 0; i < 3; ++i)
        if (!m_kept[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
}

void QuitSignals::onReadable()
{
    unsigned char byte = 0;
    int last = 0;
    while (::read(g_pipe[1], &byte, 1) == 1)
        last = byte;
    if (last == 0)
        return;
    // A second signal, while the quit runs, ends the process as it did before.
    restoreHandlers();
    qCInfo(lcApp).noquote() << QStringLiteral("Quitting on signal %1").arg(last);
    emit received(last);
    // quit() closes the windows and ends the application's loop, but only once that loop
    // runs: a signal taken in a loop of its own before it (the store-failure window at
    // start-up) would be lost. exit() ends every loop the thread runs, that one included.
    QCoreApplication::quit();
    QCoreApplication::exit(0);
}
