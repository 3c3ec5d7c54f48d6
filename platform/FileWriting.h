#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Why a file could not be written: the system's error number and the reason as a user
// reads it after "Not saved: " ("the disk is full", "permission denied").
struct FileWriteError
{
    int code = 0;
    QString reason;

    // No room left: the disk or the user's quota is full, or the file may not grow.
    bool diskFull() const;
    static FileWriteError fromErrno(int code);
};

// Writes a whole file or nothing. The bytes go to a new file beside the target, every
// byte is checked to have reached the disk (each write, the flush and the close), and
// only then is it renamed over the target; on any failure the target keeps what it held
// and the new file is removed. A symbolic link is followed to the file it names.
namespace FileWriting {

enum class Access {
    // Readable and writable by the owner only: everything under the data root.
    ownerOnly,
    // A file the user chose: the mode of the file it replaces, or the usual one for a new
    // file (the process's umask applies).
    userFile,
};

std::optional<FileWriteError> replaceFile(
    const QString &path, const QByteArray &bytes, Access access = Access::ownerOnly);

// Whether a new file can be made in folder: one is made there and removed again, so what
// the modes say does not decide (the superuser passes every mode check, and still cannot
// write to /proc or a disk mounted read-only). The reason when it cannot.
std::optional<FileWriteError> checkCanCreateIn(const QString &folder);

// A side file that cannot be read is kept aside, never removed unseen: it is renamed beside
// itself to "<name>.unreadable-<UTC time>" (a number added when that is taken). The new
// path, or empty when it could not be renamed (it is left where it is then).
QString keepAside(const QString &path);

// What replaceFile left of writes to path that never finished (the process was killed while
// it wrote): its own temporary files beside path, their paths, the last written first. A
// kill between the last byte and the rename leaves one whole, the newest state its writer
// meant path to hold; one cut short within its bytes is torn.
QStringList unfinishedWrites(const QString &path);

// Finishes a write replaceFile left unfinished, its temporary file (one of
// unfinishedWrites(path)) found whole by the caller: its bytes are made to reach the disk and
// it is renamed over path, as the write would have done. Why it could not be, or nothing.
std::optional<FileWriteError> completeUnfinished(const QString &temporary, const QString &path);

// Removes what replaceFile left of writes to path that never finished (the process was
// killed while it wrote): its own temporary files beside path. The names removed.
QStringList removeUnfinished(const QString &path);

} // namespace FileWriting
