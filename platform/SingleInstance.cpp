#include "platform/SingleInstance.h"

#include "platform/LocalSockets.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kInstanceLockName = QStringLiteral("brivo.lock");
// The most the lock file holds: one socket path.
constexpr qint64 kInstanceLockMaxBytes = 4096;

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

SingleInstance::SingleInstance(const QString &dataRoot, QObject *parent)
    : QObject(parent)
    , m_dataRoot(dataRoot)
    , m_name(nameForDataRoot(dataRoot))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the lock goes with it
}

QString SingleInstance::nameForDataRoot(const QString &dataRoot)
{
    return QStringLiteral("brivo-") + LocalSockets::dataRootKey(dataRoot);
}

QString SingleInstance::socketPath() const
{
    return LocalSockets::privatePath(m_name);
}

QString SingleInstance::lockPath() const
{
    return QDir(m_dataRoot).filePath(kInstanceLockName);
}

SingleInstance::Claim SingleInstance::claim(const QStringList &messages, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (tryLock()) {
        case Lock::taken:
            listen();
            return Claim::first;
        case Lock::unavailable:
            if (send(socketPath(), messages))
                return Claim::handedOver;
            listen();
            return Claim::first;
        case Lock::unusable:
            // Whether an app holds the data cannot be known: only one that answers is
            // given the messages, and nothing of the data root is touched.
            return send(socketPath(), messages) ? Claim::handedOver : Claim::cannotCheck;
        case Lock::held:
            break;
        }
        if (send(holderSocketPath(), messages))
            return Claim::handedOver;
        if (waited.elapsed() >= waitMs)
            return Claim::inUse;
        QThread::msleep(50);
    }
}

bool SingleInstance::handOff(const QStringList &messages)
{
    const QString holder = holderSocketPath();
    return send(holder.isEmpty() ? socketPath() : holder, messages);
}

SingleInstance::Lock SingleInstance::tryLock()
{
    const QByteArray path = QFile::encodeName(lockPath());
    // Never through a link, and never blocking on what is not a file (a pipe).
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // On a read-only mount the lock file left by an earlier run still takes a lock: another
    // app on the same data is kept out as ever, and the store says why it cannot go on.
    if (fd < 0 && errno == EROFS)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info
    {
    };
    if (fd < 0) {
        const int error = errno;
        // Nothing there and nothing can be made (a data root nobody may write): the
        // store, which cannot be written either, says why.
        if (::lstat(path.constData(), &info) != 0)
            return Lock::unavailable;
        m_lockProblem = S_ISDIR(info.st_mode) ? QStringLiteral("is a folder")
            : S_ISLNK(info.st_mode)           ? QStringLiteral("is a symbolic link")
            : !S_ISREG(info.st_mode)          ? QStringLiteral("is not a plain file")
                                     : QStringLiteral("cannot be opened (%1)").arg(qt_error_string(error));
        return Lock::unusable;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_lockProblem = QStringLiteral("is not a plain file");
        return Lock::unusable;
    }
    // A lock of the open file itself: the system drops it when the process ends, however
    // it ends, so a crashed app never keeps the next one out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::held : Lock::unavailable;
    }
    m_lockFd = fd;
    return Lock::taken;
}

void SingleInstance::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return;
    // Nobody answers on a socket file left by a crashed run: it is replaced.
    m_server = LocalSockets::listenPrivately(path, this);
    if (!m_server)
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (m_lockFd >= 0) {
        // Where a later launch finds this app, whatever runtime folder it was given.
        const QByteArray line = QFile::encodeName(path) + '\n';
        if (::ftruncate(m_lockFd, 0) != 0
            || ::pwrite(m_lockFd, line.constData(), size_t(line.size()), 0) != line.size())
            ::ftruncate(m_lockFd, 0);
    }
}

QString SingleInstance::holderSocketPath() const
{
    QFile file(lockPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.read(kInstanceLockMaxBytes);
    const qsizetype end = line.indexOf('\n');
    if (end <= 0)
        return {};
    const QString path = QFile::decodeName(line.left(end));
    return QDir::isAbsolutePath(path) ? path : QString();
}

bool SingleInstance::send(const QString &path, const QStringList &messages)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    if (!LocalSockets::peerIsSameUser(&socket)) {
        socket.abort();
        return false;
    }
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
