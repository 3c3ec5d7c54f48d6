/*
 * Replaces files by way of a temporary file in the same folder, and deals with the temporary files
 * that a killed process leaves behind. replaceFile creates one, fills and syncs it, renames it
 * over the target and then syncs the folder; this order keeps a half-written file from ever
 * standing under the target's name. The later functions find such leftovers by the form
 * temporaryName gives them, then finish or remove them. System calls report through errno, which
 * is turned into a FileWriteError before another call can change it.
 */
#include "platform/FileWriting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileWriteError::diskFull() const
{
    return code == ENOSPC || code == EDQUOT || code == EFBIG;
}

// The system's text gets a lower-case first letter so it can follow a colon: "Permission denied"
// becomes "permission denied".
FileWriteError FileWriteError::fromErrno(int code)
{
    FileWriteError error { code, {} };
    if (error.diskFull()) {
        error.reason = QStringLiteral("the disk is full");
    } else {
        error.reason = qt_error_string(code);
        if (!error.reason.isEmpty())
            error.reason[0] = error.reason.at(0).toLower();
    }
    return error;
}

namespace {

// The name replaceFile writes target's new bytes to before it renames them into place.
QString temporaryName(const QFileInfo &target, quint64 random)
{
    // For "notes.json" and the random number 36 this gives ".notes.json.10.tmp". A 64-bit number
    // has at most 13 digits in base 36, the limit unfinishedWrites matches; the two must change
    // together.
    return QStringLiteral(".") + target.fileName() + QLatin1Char('.') + QString::number(random, 36)
        + QStringLiteral(".tmp");
}

// Opens a new file of a random name beside target; -1 with errno set when none can be made.
int createBeside(const QString &target, mode_t mode, QByteArray *name)
{
    // Being in the target's own folder keeps the later rename within one file system, where it can
    // replace the target in one step.
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = info.absolutePath() + QLatin1Char('/')
            + temporaryName(info, QRandomGenerator::global()->generate64());
        *name = QFile::encodeName(candidate);
        // O_EXCL refuses a name that exists, so no other file is opened or cut short; only that
        // refusal leads to another random name.
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop moves on by what was taken. One
        // interrupted by a signal is tried again.
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            // A write of nothing sets no errno, so one is set here for the caller to report;
            // without progress the loop would not end.
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The folder's entry of the renamed file reaches the disk too; a folder that cannot be
// synced (some file systems refuse) changes nothing about the write.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<FileWriteError> FileWriting::replaceFile(
    const QString &path, const QByteArray &bytes, Access access)
{
    QString target = path;
    // Renaming over the link itself would put a plain file in its place and leave the file it
    // names unchanged.
    if (const QFileInfo link(path); link.isSymLink() && !link.symLinkTarget().isEmpty())
        target = link.symLinkTarget();

    mode_t mode = 0600;
    bool keepMode = false;
    struct stat existing
    {
    };
    if (access == Access::userFile) {
        mode = 0666;
        keepMode = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    }

    QByteArray temporary;
    const int fd = createBeside(target, mode, &temporary);
    if (fd < 0)
        return FileWriteError::fromErrno(errno);
    const auto fail = [&](bool open) {
        // Saved first, because close and unlink may overwrite errno.
        const int code = errno;
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        return FileWriteError::fromErrno(code);
    };
    // The mode given to open is narrowed by the umask, so the old file's permission bits are set
    // explicitly, before any content is written.
    if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(true);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(true);
    // The descriptor is not closed a second time after a failed close, hence false.
    if (::close(fd) != 0)
        return fail(false);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(false);
    syncFolder(QFileInfo(target).absolutePath());
    return std::nullopt;
}

std::optional<FileWriteError> FileWriting::checkCanCreateIn(const QString &folder)
{
    QByteArray name;
    // The file made is ".probe.<random>.tmp", so a file really called "probe" is not touched.
    const int fd = createBeside(QDir(folder).filePath(QStringLiteral("probe")), 0600, &name);
    if (fd < 0)
        return FileWriteError::fromErrno(errno);
    ::close(fd);
    ::unlink(name.constData());
    return std::nullopt;
}

QString FileWriting::keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = attempt == 0 ? base : base + QLatin1Char('-') + QString::number(attempt);
        // rename would silently replace an existing file, so taken names are skipped: first the
        // plain stamp, then "-1" up to "-99".
        if (QFileInfo::exists(candidate))
            continue;
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(candidate).constData()) != 0)
            return {};
        return candidate;
    }
    return {};
}

QStringList FileWriting::unfinishedWrites(const QString &path)
{
    const QFileInfo target(path);
    // temporaryName's form, whatever its random part.
    const QRegularExpression unfinished(QStringLiteral("^")
        + QRegularExpression::escape(QStringLiteral(".") + target.fileName() + QLatin1Char('.'))
        + QStringLiteral("[0-9a-z]{1,13}\\.tmp$"));
    QStringList found;
    const QDir folder = target.absoluteDir();
    // The temporary names start with a dot, so they are listed only with QDir::Hidden.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time)) {
        if (unfinished.match(name).hasMatch())
            found.append(folder.filePath(name));
    }
    return found;
}

std::optional<FileWriteError> FileWriting::completeUnfinished(const QString &temporary, const QString &path)
{
    // The writer may have been killed before its sync returned: the bytes are in the
    // system's cache, and reach the disk before the rename makes them the file's.
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileWriteError::fromErrno(errno);
    // On a failure here or in the rename below, the temporary file stays where it is and can be
    // tried again.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return FileWriteError::fromErrno(code);
    }
    ::close(fd);
    QString target = path;
    if (const QFileInfo link(path); link.isSymLink() && !link.symLinkTarget().isEmpty())
        target = link.symLinkTarget();
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return FileWriteError::fromErrno(errno);
    syncFolder(QFileInfo(target).absolutePath());
    return std::nullopt;
}

QStringList FileWriting::removeUnfinished(const QString &path)
{
    QStringList removed;
    for (const QString &temporary : unfinishedWrites(path)) {
        // A file that could not be removed is left out of the result.
        if (QFile::remove(temporary))
            removed.append(QFileInfo(temporary).fileName());
    }
    return removed;
}
