/*
 * Carries a one-line reload request from the app to widget processes over local sockets. Both ends
 * turn a socket name into a path through LocalSockets::privatePath(), so they meet only if their
 * names agree up to the kind a widget adds. The sender lists the socket files afresh on each call
 * and gives each path its own connection, driven by signals and bounded by a scheduled timeout.
 * The receiver lets bytes gather until the whole line is there, then emits its signal. Each end
 * checks the peer's user before it writes or reads.
 */
#include "platform/WidgetCenter.h"

#include "platform/LocalSockets.h"
#include "platform/Sandbox.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

WidgetCenter::WidgetCenter(const QString &socketName, Scheduler *scheduler, QObject *parent)
    : QObject(parent)
    , m_socketName(socketName)
    , m_scheduler(scheduler)
{
}

QString WidgetCenter::defaultSocketName()
{
    return socketNameForDataRoot(Sandbox::dataRoot());
}

QString WidgetCenter::socketNameForDataRoot(const QString &dataRoot)
{
    return QStringLiteral("brivo-widget-") + LocalSockets::dataRootKey(dataRoot);
}

WidgetCenter &WidgetCenter::shared()
{
    return Shared<WidgetCenter>::get();
}

QString WidgetCenter::socketPath() const
{
    return LocalSockets::privatePath(m_socketName);
}

QStringList WidgetCenter::widgetSocketPaths() const
{
    // The widget of each kind listens on the socket's name followed by "-" and its kind;
    // a listener on the bare name is asked too.
    const QString path = socketPath();
    if (path.isEmpty())
        return {};
    QStringList paths;
    if (QFileInfo::exists(path))
        paths.append(path);
    const QFileInfo info(path);
    const QDir folder = info.dir();
    // QDir::System is needed because a socket is not a regular file and would otherwise be left
    // out of the listing.
    const QStringList kinds = folder.entryList({ info.fileName() + QStringLiteral("-*") },
        QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : kinds)
        paths.append(folder.filePath(name));
    return paths;
}

void WidgetCenter::reloadAllTimelines()
{
    const QStringList paths = widgetSocketPaths();
    for (const QString &path : paths)
        sendReload(path);
}

void WidgetCenter::sendReload(const QString &path)
{
    auto *socket = new QLocalSocket(this);
    // The timeout task is not cancelled when the connection ends, so it may run after the socket
    // has deleted itself; the guard is null by then.
    QPointer<QLocalSocket> guard(socket);
    connect(socket, &QLocalSocket::connected, this, [this, socket] {
        if (!LocalSockets::peerIsSameUser(socket)) {
            socket->abort();
            return;
        }
        socket->write(reloadMessage());
        // Closing waits for the bytes still to be written, so the request is not cut off.
        socket->disconnectFromServer();
        emit reloadSent();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that was never made emits no disconnected(), so the socket has to be deleted
    // from here as well.
    connect(socket, &QLocalSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    if (!m_scheduler) {
        m_ownScheduler = std::make_unique<Scheduler>();
        m_scheduler = m_ownScheduler.get();
    }
    Scheduler &scheduler = *m_scheduler;
    scheduler.schedule(std::chrono::milliseconds(connectionTimeoutMs), [guard] {
        if (guard && guard->state() != QLocalSocket::UnconnectedState) {
            guard->abort();
            guard->deleteLater();
        }
    });
    // Comes after the handlers are connected, since a local connection can succeed or fail within
    // this call and its signal would go unheard.
    socket->connectToServer(path, QIODevice::WriteOnly);
}

WidgetTimelineListener::WidgetTimelineListener(const QString &socketName, QObject *parent)
    : QObject(parent)
    , m_socketName(socketName)
{
}

WidgetTimelineListener::~WidgetTimelineListener()
{
    if (m_server)
        m_server->close();
}

bool WidgetTimelineListener::isListening() const
{
    return m_server && m_server->isListening();
}

bool WidgetTimelineListener::listen()
{
    if (isListening())
        return true;
    const QString path = LocalSockets::privatePath(m_socketName);
    if (path.isEmpty())
        return false;
    // A live listener answers; a file left by a crashed widget does not and is replaced.
    QLocalSocket probe;
    // Blocks for up to 100 ms. It has to come before listenPrivately(), which would otherwise take
    // the path from a widget still listening there.
    probe.connectToServer(path);
    if (probe.waitForConnected(100)) {
        probe.abort();
        return false;
    }
    QLocalServer *server = LocalSockets::listenPrivately(path, this);
    if (!server)
        return false;
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &WidgetTimelineListener::accept);
    return true;
}

void WidgetTimelineListener::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!LocalSockets::peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray expected = WidgetCenter::reloadMessage();
            // Peeking leaves a partial request in the buffer for the next readyRead: "reload" is a
            // prefix of the expected line, so it waits for the rest, while "reset" is refused at
            // once.
            const QByteArray buffered = socket->peek(expected.size());
            // Anything but the one request, or a longer line, closes the connection.
            if (!expected.startsWith(buffered)) {
                socket->abort();
                return;
            }
            if (buffered.size() < expected.size())
                return;
            socket->read(expected.size());
            socket->disconnectFromServer();
            emit reloadRequested();
        });
    }
}
