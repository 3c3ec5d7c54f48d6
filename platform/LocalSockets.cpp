/*
 * Finds a folder that belongs to the current user alone, opens local servers at paths in it and
 * compares a peer's user with ours. privatePath() tries the runtime folder, then the temporary
 * one, putting both through the same test. Its empty result must be caught before
 * listenPrivately(). dataRootKey() touches no socket; it gives a short text for names.
 */
#include "platform/LocalSockets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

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
    // lstat judges a symbolic link as a link, so one at this path is refused even if it leads to a
    // folder.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid())
        return {};
    // Mode 0755 leaves 055 here and is narrowed to 0700; 0700 leaves 0 and stays.
    if ((info.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return {};
    return path;
}
} // namespace

QString LocalSockets::privatePath(const QString &name)
{
    QString folder;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        folder = privateFolder(QFile::decodeName(runtime));
    if (folder.isEmpty())
        folder = privateFolder(QDir::tempPath() + QStringLiteral("/brivo-") + QString::number(::getuid()));
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool LocalSockets::peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred credentials
    {
    };
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QLocalServer *LocalSockets::listenPrivately(const QString &path, QObject *parent)
{
    QLocalServer::removeServer(path);
    auto *server = new QLocalServer(parent);
    // Takes effect only when set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return nullptr;
    }
    return server;
}

QString LocalSockets::dataRootKey(const QString &dataRoot)
{
    const QFileInfo info(dataRoot);
    QString canonical = info.canonicalFilePath();
    // A folder that does not exist yet has no canonical path.
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(16));
}
