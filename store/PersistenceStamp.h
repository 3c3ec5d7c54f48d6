#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;

// A file's place on its device (device and inode): the same while it is written in place,
// another once a file is renamed over its path.
struct StoreFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const StoreFileIdentity &) const = default;

    // Of the file path names now; zero when there is none.
    static StoreFileIdentity of(const QString &path);
};

// The store file as the app left it: where it is, its size, its modification time and
// SQLite's header (the page size, the number of pages, the counter of changes). Only the
// app's own checkpoints change the file; any other difference is another program's doing.
struct StoreFileStamp
{
    StoreFileIdentity identity;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray header;
    bool operator==(const StoreFileStamp &) const = default;

    // Of the file at path, open as connection's main database. The header is read through
    // SQLite's own handle of the file: the locks SQLite holds on it belong to the process,
    // and closing any other descriptor of the file would drop them all. Reading it this
    // way neither reads nor opens the write-ahead log.
    static StoreFileStamp of(const QString &path, sqlite3 *connection);
};

// The stamp kept beside the store ("<store>-stamp"), so that a start can tell whether
// the write-ahead log beside the file was written for it. It is written when the store
// opens, around each checkpoint and at a clean close; a stamp that cannot be written is
// removed, since a missing one only means the log is replayed as SQLite would.
namespace StoreFileRecord {

enum class State {
    // The file is exactly as stamped.
    settled,
    // A checkpoint copies the log into the file: an end meanwhile leaves a file only the
    // log can complete, so a log beside the same file still belongs to it.
    checkpointing,
};

struct Record
{
    State state = State::settled;
    StoreFileStamp stamp;
};

QString pathFor(const QString &storePath);
// The stamp kept beside storePath; nullopt when there is none or it cannot be read.
std::optional<Record> read(const QString &storePath);
void write(const QString &storePath, State state, const StoreFileStamp &stamp);
void remove(const QString &storePath);

// Whether a log beside the file stamped now was written for it, by what the record says.
bool logBelongsTo(const Record &record, const StoreFileStamp &now);

} // namespace StoreFileRecord

// Moves the store's write-ahead log (and its index, "-shm") aside as
// "<store>-wal.replaced-<ms>", a name SQLite does not read, so the next open reads the file
// as it is. Gives the log's new path, or an empty text when it could not be moved.
QString setStoreLogAside(const QString &storePath);
