#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_file;

// A file's place on its device (device and inode): the same while it is written in place,
// another once a file is renamed over its path. Only a running store uses it, to notice
// another program replacing the file it has open; a copy of the file has another place
// and the same content.
struct StoreFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const StoreFileIdentity &) const = default;

    // Of the file path names now; zero when there is none.
    static StoreFileIdentity of(const QString &path);
};

// What a store file holds, as far as its log cares: its size and SQLite's header (page
// size, number of pages, change counter, schema cookie), which a copy anywhere holds too,
// and its modification time, which only a copy that keeps times (cp -a, mv) keeps. A file
// with the same size and header but another time may hold other pages.
struct StoreFileContent
{
    qint64 size = -1;
    QByteArray header;
    qint64 modifiedNs = 0;
    bool operator==(const StoreFileContent &) const = default;
    // The same size and header: a copy of the file, or the file itself.
    bool sameShape(const StoreFileContent &other) const
    {
        return size == other.size && header == other.header;
    }
};

// The store file as the app left it: where it is, its size, its modification time and
// SQLite's header. Only the app's own checkpoints change the file while it runs; any
// other difference is another program's doing.
struct StoreFileStamp
{
    StoreFileIdentity identity;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray header;
    bool operator==(const StoreFileStamp &) const = default;

    StoreFileContent content() const { return { size, header, modifiedNs }; }

    // Of the file at path, open as connection's main database. The header is read through
    // SQLite's own handle of the file: the locks SQLite holds on it belong to the process,
    // and closing any other descriptor of the file would drop them all. Reading it this
    // way neither reads nor opens the write-ahead log.
    static StoreFileStamp of(const QString &path, sqlite3 *connection);
};

// One generation of a write-ahead log: SQLite starts its log anew (after the whole log
// was copied into the file, or with no log there) with two fresh salt values in the
// log's header, and every frame it writes until the next new start carries them. Frames
// of other generations, and a copy of the log anywhere, are told apart by them.
struct LogGeneration
{
    QByteArray salts; // the header's 8 salt bytes; empty when there is no log
    // Whether the log holds a frame of this generation: without one, SQLite reads
    // nothing from it.
    bool hasFrames = false;
    bool operator==(const LogGeneration &) const = default;

    // Of the log file at path (read before SQLite opens it).
    static LogGeneration ofFile(const QString &logPath);
    // Of the log connection's main database writes now, through SQLite's own handle.
    static LogGeneration ofConnection(sqlite3 *connection);
};

// The checksum SQLite keeps in the header of the log's frame number frame (from 1) when
// that frame is of the generation salts: it sums the log's header and every frame up to it,
// so two logs with the same checksum there went through the same frames. Empty when the
// log holds no such frame. Of the log at logPath, or of the log connection's main
// database writes, through SQLite's own handle.
QByteArray logFrameChecksum(const QString &logPath, int frame, const QByteArray &salts);
QByteArray logFrameChecksum(sqlite3 *connection, int frame, const QByteArray &salts);

// Whether the log at logPath was written over a file whose SQLite header is fileHeader,
// by what the log itself records: SQLite counts each change of the file's first page in
// that page (its change counter), and the log's frames of that page carry the counts that
// follow the file's. A file the log was written over holds the count just before its first
// such frame, or (partly copied in) the count of one of them. Nullopt when the log holds no
// frame of the first page: then it cannot tell.
std::optional<bool> logWrittenOver(const QString &logPath, const QByteArray &fileHeader);

// The stamp kept beside the store ("<store>-stamp"): what the file held when the app
// last wrote the stamp and which generation of the log belongs to it, so that a start
// can tell whether the log beside the file was written for it, wherever the pair was
// copied or moved. The app writes it before the first frame of a new log generation can
// be written, once the generation's salts are known, around each checkpoint and at the
// quit's checkpoint.
namespace StoreFileRecord {

enum class State {
    // The file holds exactly `file`, and only the log generation `log` belongs to it.
    settled,
    // A checkpoint copies the log into the file: an end meanwhile leaves a file that
    // only the log of generation `log` can complete.
    checkpointing,
    // The next write may start the log anew over a file that holds `file`: a log of any
    // generation over that file belongs to it.
    newLog,
};

struct Record
{
    State state = State::settled;
    StoreFileContent file;
    QByteArray logSalts; // empty: no log generation belongs to the file
    // How far into generation `log` the file went: the frames of it copied into the file,
    // and the log's checksum at the last of them. A log of that generation that does not
    // reach so far, or went through other frames, is an earlier moment of it (a copy put
    // back): read over the file, it would put older pages over newer ones.
    int logFrames = 0;
    QByteArray logChecksum;
    // Where the file was on its device when stamped (zero in a stamp of an earlier form).
    // Only the file the app stamped, not copied since, is in that place: two copies of one
    // file (two data folders made from one template, times kept) have the same size,
    // header and time, and the stamp of one says nothing sure of the other's log.
    StoreFileIdentity place;
    bool operator==(const Record &) const = default;
};

// What a stamp says of a log beside the file. A stamp speaks only for the file it
// describes (its size and header): beside any other file (a backup put back with the log
// it was taken with, a stamp copied from another folder) it cannot tell.
enum class Verdict {
    belongs, // written for this file: SQLite replays it
    foreign, // not the generation the stamp gives for this file: never read
    earlier, // an earlier moment of the generation the file went through: never read
    unsure, // the stamp cannot tell: the log's own record, then a check, decide
};

// What became of a stamp the app wrote.
enum class Kept {
    replaced, // written whole, as a new file renamed over the old one
    inPlace, // the folder refused a new file (its write right taken away): written over the
             // old one in place, which its own write right still allows
    none, // neither: nothing readable as a stamp is left there, so none vouches for a log
    stale, // neither, and the old stamp can be neither emptied nor removed: it still
           // stands, and may speak for a log it does not know
};

QString pathFor(const QString &storePath);
// The stamp kept beside storePath; nullopt when there is none or it is not a readable
// stamp of this version (a folder, garbage, an older form).
std::optional<Record> read(const QString &storePath);
// Writes the stamp whole, or over the old one in place when the folder takes no new file;
// when neither can be done, the old one is emptied or removed (a stale stamp would have
// the log of the latest entries set aside). error says why it was not replaced.
Kept write(const QString &storePath, const Record &record, QString *error = nullptr);
void remove(const QString &storePath);
// Moves whatever is in the stamp's place and is not a file (a folder, say) aside as
// "<stamp>.unusable-<ms>", so the stamp can be written again; gives where it went, or an
// empty text when nothing was in the way or it could not be moved.
QString clearWay(const QString &storePath);

// checksumAtRecorded: logFrameChecksum of the log at the record's logFrames, when the log
// is of the record's generation. place: where the file is now. A log the stamp gives no
// place to is foreign only beside the very file the stamp was written for (in the place it
// names); beside a copy the log's own record and the check decide.
Verdict judge(const Record &record, const StoreFileContent &file, const LogGeneration &log,
    const QByteArray &checksumAtRecorded, const StoreFileIdentity &place);

// The statement that writes the app's mark ("Brvo") into the file's header: run as a
// transaction's first write, it starts a new log with the file's first page.
QString markSql();

} // namespace StoreFileRecord

// Moves the store's write-ahead log (and its index, "-shm") aside as
// "<store>-wal.replaced-<ms>", a name SQLite does not read, so the next open reads the file
// as it is. Gives the log's new path, or an empty text when it could not be moved.
QString setStoreLogAside(const QString &storePath);
