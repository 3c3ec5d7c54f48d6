#include "platform/SingleInstance.h"

#include "platform/LocalSockets.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {
QByteArray encode(const QStringList &messages)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream << messages;
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(body.size());
    return frame + body;
}
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::nameForDataRoot(const QString &dataRoot)
{
    return QStringLiteral("brivo-") + LocalSockets::dataRootKey(dataRoot);
}

QString SingleInstance::socketPath() const
{
    return LocalSockets::privatePath(m_name);
}

bool SingleInstance::claim(const QStringList &messages)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return true;
    if (send(messages))
        return false;
    // Nobody answered: a socket file left by a crashed run is stale.
    QLocalServer *server = LocalSockets::listenPrivately(path, this);
    if (!server)
        return true;
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

bool SingleInstance::send(const QStringList &messages)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(encode(messages));
    if (!socket.waitForBytesWritten(1000))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!LocalSockets::peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray buffered = socket->peek(4);
            if (buffered.size() < 4)
                return;
            quint32 size = 0;
            QDataStream(buffered) >> size;
            if (size > maxMessageBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(4 + size))
                return;
            socket->read(4);
            QStringList messages;
            QDataStream stream(socket->read(size));
            stream >> messages;
            socket->disconnectFromServer();
            if (stream.status() == QDataStream::Ok)
                emit messagesReceived(messages);
        });
    }
}
