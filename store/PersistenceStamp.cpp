#include "store/PersistenceStamp.h"

#include "platform/FileWriting.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStampSuffix = QStringLiteral("-stamp");
// The first word of a stamp and the form's number: a stamp of an older form is no stamp.
const QByteArray kStampMark = QByteArrayLiteral("brivo-stamp 4");
// The form before the file's place was kept: read as a stamp that names no place.
const QByteArray kEarlierStampMark = QByteArrayLiteral("brivo-stamp 3");
// The most a stamp file holds; anything longer is not one.
constexpr qint64 kStampMaxBytes = 4096;

// The log's header (magic, format, page size, checkpoint number, two salts, checksum)
// and the header of its first frame (page, size after a commit, the two salts, checksum).
constexpr int kLogHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;

QByteArray stateName(StoreFileRecord::State state)
{
    switch (state) {
    case StoreFileRecord::State::checkpointing:
        return QByteArrayLiteral("checkpointing");
    case StoreFileRecord::State::newLog:
        return QByteArrayLiteral("new-log");
    case StoreFileRecord::State::settled:
        break;
    }
    return QByteArrayLiteral("settled");
}

std::optional<StoreFileRecord::State> stateNamed(const QByteArray &name)
{
    for (const auto state : { StoreFileRecord::State::settled, StoreFileRecord::State::checkpointing,
             StoreFileRecord::State::newLog })
        if (name == stateName(state))
            return state;
    return std::nullopt;
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16)
        | (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
}

// The generation the log's first bytes (its header and its first frame's header) and its
// size give.
LogGeneration generationOf(const QByteArray &start, qint64 size)
{
    LogGeneration log;
    if (start.size() < kLogHeaderBytes)
        return log;
    const quint32 magic = bigEndian32(start, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return log;
    log.salts = start.mid(16, 8);
    const quint32 pageSize = bigEndian32(start, 8);
    const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    // A frame whose salts are the header's is of this generation; after a new start the
    // old frames stay in the file with the old salts until they are overwritten.
    log.hasFrames = pageSizeValid && start.size() >= kLogHeaderBytes + kFrameHeaderBytes
        && size >= kLogHeaderBytes + kFrameHeaderBytes + qint64(pageSize)
        && start.mid(kLogHeaderBytes + 8, 8) == log.salts;
    return log;
}

} // namespace

StoreFileIdentity StoreFileIdentity::of(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino) };
}

StoreFileStamp StoreFileStamp::of(const QString &path, sqlite3 *connection)
{
    StoreFileStamp stamp;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.identity = { quint64(info.st_dev), quint64(info.st_ino) };
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    sqlite3_file *file = nullptr;
    if (connection && sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
        && file && file->pMethods) {
        stamp.header.resize(100);
        if (file->pMethods->xRead(file, stamp.header.data(), int(stamp.header.size()), 0) != SQLITE_OK)
            stamp.header.clear();
    }
    return stamp;
}

LogGeneration LogGeneration::ofFile(const QString &logPath)
{
    // Plain reads: every start asks, and mostly there is no log at all.
    const int fd = ::open(QFile::encodeName(logPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info
    {
    };
    QByteArray start(kLogHeaderBytes + kFrameHeaderBytes, '\0');
    const ssize_t read = ::fstat(fd, &info) == 0 ? ::pread(fd, start.data(), size_t(start.size()), 0) : -1;
    ::close(fd);
    if (read < 0)
        return {};
    start.truncate(read);
    return generationOf(start, info.st_size);
}

LogGeneration LogGeneration::ofConnection(sqlite3 *connection)
{
    sqlite3_file *file = nullptr;
    if (!connection
        || sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return {};
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return {};
    QByteArray start(kLogHeaderBytes + kFrameHeaderBytes, '\0');
    // A short file reads as what it holds followed by zeros.
    const int read = file->pMethods->xRead(file, start.data(), int(start.size()), 0);
    if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ)
        return {};
    return generationOf(start, size);
}

namespace {

// The checksum in the header of frame (from 1) of a log whose page size is pageSize, read
// by read(offset, bytes, into); empty when that frame is not of the generation salts.
template<typename Read> QByteArray frameChecksum(int frame, const QByteArray &salts, Read read)
{
    QByteArray header(kLogHeaderBytes, '\0');
    if (frame < 1 || salts.size() != 8 || !read(0, header) || header.mid(16, 8) != salts)
        return {};
    const qint64 frameBytes = kFrameHeaderBytes + qint64(bigEndian32(header, 8));
    QByteArray frameHeader(kFrameHeaderBytes, '\0');
    if (!read(kLogHeaderBytes + (frame - 1) * frameBytes, frameHeader) || frameHeader.mid(8, 8) != salts)
        return {};
    return frameHeader.mid(16, 8);
}

} // namespace

QByteArray logFrameChecksum(const QString &logPath, int frame, const QByteArray &salts)
{
    const int fd = ::open(QFile::encodeName(logPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray sum = frameChecksum(frame, salts, [fd](qint64 at, QByteArray &into) {
        return ::pread(fd, into.data(), size_t(into.size()), at) == into.size();
    });
    ::close(fd);
    return sum;
}

QByteArray logFrameChecksum(sqlite3 *connection, int frame, const QByteArray &salts)
{
    sqlite3_file *file = nullptr;
    if (!connection
        || sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return {};
    return frameChecksum(frame, salts, [file](qint64 at, QByteArray &into) {
        return file->pMethods->xRead(file, into.data(), int(into.size()), at) == SQLITE_OK;
    });
}

std::optional<bool> logWrittenOver(const QString &logPath, const QByteArray &fileHeader)
{
    QFile file(logPath);
    if (fileHeader.size() < 28 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kLogHeaderBytes);
    const LogGeneration log = generationOf(header, file.size());
    if (log.salts.isEmpty())
        return std::nullopt;
    const qint64 frameBytes = kFrameHeaderBytes + qint64(bigEndian32(header, 8));
    const quint32 fileCount = bigEndian32(fileHeader, 24);
    QList<quint32> counts;
    // The frames of this generation, up to the first of another (left from an earlier
    // one) or the end.
    for (qint64 at = kLogHeaderBytes; at + frameBytes <= file.size(); at += frameBytes) {
        if (!file.seek(at))
            break;
        const QByteArray frame = file.read(kFrameHeaderBytes);
        if (frame.size() < kFrameHeaderBytes || frame.mid(8, 8) != log.salts)
            break;
        if (bigEndian32(frame, 0) != 1)
            continue;
        const QByteArray count = (file.seek(at + kFrameHeaderBytes + 24), file.read(4));
        if (count.size() == 4)
            counts.append(bigEndian32(count, 0));
    }
    if (counts.isEmpty())
        return std::nullopt;
    return fileCount + 1 == counts.constFirst() || counts.contains(fileCount);
}

QString StoreFileRecord::pathFor(const QString &storePath)
{
    return storePath + kStampSuffix;
}

std::optional<StoreFileRecord::Record> StoreFileRecord::read(const QString &storePath)
{
    const int fd
        = ::open(QFile::encodeName(pathFor(storePath)).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    QByteArray bytes(kStampMaxBytes + 1, '\0');
    const ssize_t read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        ? ::pread(fd, bytes.data(), size_t(bytes.size()), 0)
        : -1;
    ::close(fd);
    if (read < 0)
        return std::nullopt;
    bytes.truncate(read);
    const QByteArray line = bytes.trimmed();
    const bool earlierForm = line.startsWith(kEarlierStampMark + ' ');
    if (line.size() > kStampMaxBytes || !(earlierForm || line.startsWith(kStampMark + ' ')))
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(kStampMark.size() + 1).split(' ');
    if (fields.size() != (earlierForm ? 7 : 8))
        return std::nullopt;
    const std::optional<State> state = stateNamed(fields.at(0));
    bool sized = false;
    bool timed = false;
    bool counted = false;
    Record record;
    record.file.size = fields.at(1).toLongLong(&sized);
    record.file.header = QByteArray::fromHex(fields.at(2));
    if (fields.at(3) != "-")
        record.logSalts = QByteArray::fromHex(fields.at(3));
    record.file.modifiedNs = fields.at(4).toLongLong(&timed);
    record.logFrames = fields.at(5).toInt(&counted);
    if (fields.at(6) != "-")
        record.logChecksum = QByteArray::fromHex(fields.at(6));
    if (!state || !sized || !timed || !counted || record.file.size < 0 || record.file.header.size() != 100
        || !(fields.at(3) == "-" || record.logSalts.size() == 8) || record.logFrames < 0
        || (record.logFrames > 0) != (record.logChecksum.size() == 8)
        || (record.logFrames > 0 && record.logSalts.isEmpty()))
        return std::nullopt;
    if (!earlierForm) {
        const QList<QByteArray> place = fields.at(7).split(':');
        bool device = false;
        bool inode = false;
        record.place.device = place.value(0).toULongLong(&device);
        record.place.inode = place.value(1).toULongLong(&inode);
        if (place.size() != 2 || !device || !inode)
            return std::nullopt;
    }
    record.state = *state;
    return record;
}

StoreFileRecord::Kept StoreFileRecord::write(const QString &storePath, const Record &record, QString *error)
{
    const auto hexOrDash
        = [](const QByteArray &bytes) { return bytes.isEmpty() ? QByteArrayLiteral("-") : bytes.toHex(); };
    const QByteArray line = kStampMark + ' ' + stateName(record.state) + ' '
        + QByteArray::number(record.file.size) + ' ' + record.file.header.toHex() + ' '
        + hexOrDash(record.logSalts) + ' ' + QByteArray::number(record.file.modifiedNs) + ' '
        + QByteArray::number(record.logFrames) + ' ' + hexOrDash(record.logChecksum) + ' '
        + QByteArray::number(record.place.device) + ':' + QByteArray::number(record.place.inode) + '\n';
    const QString path = pathFor(storePath);
    const std::optional<FileWriteError> failed = FileWriting::replaceFile(path, line);
    if (!failed)
        return Kept::replaced;
    if (error)
        *error = failed->reason;
    // A folder whose write right was taken away takes no new file and lets no file go, but
    // the stamp's own right may stand: it is then written in place. Cut short (a full
    // disk), it is emptied, which no start takes for a stamp.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info
    {
    };
    if (fd >= 0) {
        bool written = false;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            written = ::ftruncate(fd, 0) == 0
                && ::pwrite(fd, line.constData(), size_t(line.size()), 0) == line.size() && ::fsync(fd) == 0;
            if (!written && ::ftruncate(fd, 0) == 0)
                ::fsync(fd);
        }
        ::close(fd);
        if (written)
            return Kept::inPlace;
    }
    // Without a stamp the next start checks the log before it keeps it.
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(name.constData());
    return read(storePath) ? Kept::stale : Kept::none;
}

void StoreFileRecord::remove(const QString &storePath)
{
    QFile::remove(pathFor(storePath));
}

QString StoreFileRecord::clearWay(const QString &storePath)
{
    const QString path = pathFor(storePath);
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const QString aside
        = path + QStringLiteral(".unusable-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    return QFile::rename(path, aside) ? aside : QString();
}

StoreFileRecord::Verdict StoreFileRecord::judge(const Record &record, const StoreFileContent &file,
    const LogGeneration &log, const QByteArray &checksumAtRecorded, const StoreFileIdentity &place)
{
    // Of a file it does not describe the stamp knows nothing, whatever it says of its own
    // file's log: a checkpoint cut short leaves such a file too, completed only by its log.
    if (!record.file.sameShape(file))
        return Verdict::unsure;
    const bool sameGeneration = !record.logSalts.isEmpty() && record.logSalts == log.salts;
    // The file went through the generation's frames up to the recorded one: a log of it
    // that does not hold that frame as the file met it is an earlier moment of the log.
    if (sameGeneration && record.logFrames > 0 && checksumAtRecorded != record.logChecksum)
        return Verdict::earlier;
    Verdict verdict = Verdict::unsure;
    switch (record.state) {
    case State::settled:
    case State::checkpointing:
        // Another generation is foreign only beside the file the stamp was written for: a
        // copy of that file elsewhere (a folder made from the same template) may have a log
        // of its own, which the log's own record and the check judge.
        verdict = sameGeneration                                    ? Verdict::belongs
            : record.place == place && place != StoreFileIdentity() ? Verdict::foreign
                                                                    : Verdict::unsure;
        break;
    case State::newLog:
        // The next write could start the log anew over exactly this file.
        verdict = Verdict::belongs;
        break;
    }
    // Only a file untouched since the stamp (or copied with its time) is surely the one it
    // describes: another with the same size and header may hold other pages, over which
    // the log is read only with a check.
    if (verdict == Verdict::belongs && record.file.modifiedNs != file.modifiedNs)
        return Verdict::unsure;
    return verdict;
}

QString StoreFileRecord::markSql()
{
    return QStringLiteral("PRAGMA application_id = %1").arg(0x4272766f);
}

QString setStoreLogAside(const QString &storePath)
{
    const QString suffix
        = QStringLiteral(".replaced-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString log = storePath + QStringLiteral("-wal");
    if (!QFile::rename(log, log + suffix))
        return {};
    const QString index = storePath + QStringLiteral("-shm");
    if (QFile::exists(index))
        QFile::rename(index, index + suffix);
    return log + suffix;
}
