// Where the store lives, checked before SQLite opens it: a path that names something, and
// a folder SQLite can keep its log in.
#include "store/Persistence.h"

#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The start-up's write check beside the store: this prefix and mkostemp's six characters.
const QString kWriteCheckPrefix = QStringLiteral(".Model.sqlite-write-check-");
constexpr int kWriteCheckSuffixLength = 6;

} // namespace

void PersistenceController::refuseUnwritableFolder()
{
    // A file made and removed at once: the one way to know that SQLite can write its log
    // and index there, whatever the modes say (a read-only mount changes none of them).
    const QString folder = QFileInfo(m_filePath).path();
    removeLeftWriteChecks(folder);
    QByteArray probe
        = QFile::encodeName(folder + QLatin1Char('/') + kWriteCheckPrefix + QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return;
    }
    const int error = errno;
    // Anything else (a full disk, say) leaves the saves to say what they meet.
    if (error != EROFS && error != EACCES && error != EPERM)
        return;
    fatalLoadError(QStringLiteral("The folder of the store cannot be written (%1): %2")
                       .arg(QString::fromLocal8Bit(std::strerror(error)), folder),
        Failure::cannotOpen,
        QStringLiteral("Brivo cannot write in the folder that holds its data file (a disk mounted "
                       "read-only, say), and it needs to. Nothing in it was changed. Make the folder "
                       "writable, then start Brivo again."));
}

void PersistenceController::removeLeftWriteChecks(const QString &folder)
{
    // A start ended between making its check and removing it leaves one; only the store's
    // starts make files of that pattern, so a regular one is theirs.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const QByteArray prefix = QFile::encodeName(kWriteCheckPrefix);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + kWriteCheckSuffixLength)
            continue;
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        struct stat info
        {
        };
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(path.constData());
            continue;
        }
        qCWarning(lcStore).noquote() << QStringLiteral(
            "%1 has the name of the store's write check but is not a file it made; it is left as it is")
                                            .arg(QFile::decodeName(path));
    }
    ::closedir(dir);
}

void PersistenceController::refuseLinkToNothing(const QString &path)
{
    // From the store file up to the first part of its path that is there: a link there
    // that names nothing is refused. Mostly the file is there, and one look tells.
    for (QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());;) {
        const QByteArray name = QFile::encodeName(at);
        struct stat info
        {
        };
        if (::lstat(name.constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode) || ::stat(name.constData(), &info) == 0
                || (errno != ENOENT && errno != ENOTDIR && errno != ELOOP))
                return;
            QByteArray target(4096, '\0');
            const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
            target.truncate(qMax<ssize_t>(length, 0));
            const QString pointsTo
                = QDir::cleanPath(QFileInfo(at).dir().absoluteFilePath(QFile::decodeName(target)));
            const bool isFile = at == QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            const QString sentence = isFile
                ? QStringLiteral(
                    "Brivo's data file is a link to a file that is not there (moved elsewhere, or "
                    "on a disk that is not mounted). Brivo made nothing there: a new, empty data "
                    "file would leave your data apart from what Brivo shows. Put the data file back "
                    "where the link points, or mount its disk, then start Brivo again.")
                : QStringLiteral(
                    "A folder that holds Brivo's data is a link to a folder that is not there (moved "
                    "elsewhere, or on a disk that is not mounted). Brivo made nothing there: new, "
                    "empty data would lie apart from yours. Put the folder back where the link "
                    "points, or mount its disk, then start Brivo again.");
            QList<std::pair<QString, QString>> files;
            if (!isFile)
                files.append({ QStringLiteral("Folder"), at });
            files.append({ QStringLiteral("Data file"), m_storePath });
            files.append({ QStringLiteral("The link points to"), pointsTo });
            QString text = sentence;
            for (const auto &[what, where] : std::as_const(files))
                text += QStringLiteral("\n\n") + what + QStringLiteral(":\n")
                    + QDir::toNativeSeparators(where);
            stop(Failure::cannotOpen,
                QStringLiteral("Unresolved error %1 is a symbolic link to nothing (%2), {store: %3}")
                    .arg(at, pointsTo, m_storePath),
                text);
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return;
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return;
        at = parent;
    }
}
