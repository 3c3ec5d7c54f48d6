#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder only this user may enter, or an empty text when that cannot be had.
QString privateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return {};
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return {};
    return path;
}

bool peerIsSameUser(QLocalSocket *socket)
{
    struct ucred credentials
    {
    };
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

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

QString SingleInstance::socketPath() const
{
    QString folder;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        folder = privateFolder(QFile::decodeName(runtime));
    if (folder.isEmpty())
        folder = privateFolder(QDir::tempPath() + QStringLiteral("/brivo-") + QString::number(::getuid()));
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + m_name;
}

bool SingleInstance::claim(const QStringList &messages)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return true;
    if (send(messages))
        return false;
    // Nobody answered: a socket file left by a crashed run is stale.
    QLocalServer::removeServer(path);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return true;
    }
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
        if (!peerIsSameUser(socket)) {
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
