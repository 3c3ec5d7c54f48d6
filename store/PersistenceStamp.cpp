#include "store/PersistenceStamp.h"

#include "platform/FileWriting.h"

#include <QDateTime>
#include <QFile>
#include <QList>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {

const QString kStampSuffix = QStringLiteral("-stamp");
// The most a stamp file holds; anything longer is not one.
constexpr qint64 kStampMaxBytes = 4096;

QByteArray stateName(StoreFileRecord::State state)
{
    return state == StoreFileRecord::State::checkpointing ? QByteArrayLiteral("checkpointing")
                                                          : QByteArrayLiteral("settled");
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

QString StoreFileRecord::pathFor(const QString &storePath)
{
    return storePath + kStampSuffix;
}

std::optional<StoreFileRecord::Record> StoreFileRecord::read(const QString &storePath)
{
    QFile file(pathFor(storePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = file.read(kStampMaxBytes).trimmed().split(' ');
    if (fields.size() < 5 || fields.size() > 6)
        return std::nullopt;
    Record record;
    if (fields.at(0) == stateName(State::checkpointing))
        record.state = State::checkpointing;
    else if (fields.at(0) != stateName(State::settled))
        return std::nullopt;
    bool ok[4] = {};
    record.stamp.identity.device = fields.at(1).toULongLong(&ok[0]);
    record.stamp.identity.inode = fields.at(2).toULongLong(&ok[1]);
    record.stamp.size = fields.at(3).toLongLong(&ok[2]);
    record.stamp.modifiedNs = fields.at(4).toLongLong(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || record.stamp.identity.inode == 0)
        return std::nullopt;
    if (fields.size() == 6)
        record.stamp.header = QByteArray::fromHex(fields.at(5));
    return record;
}

void StoreFileRecord::write(const QString &storePath, State state, const StoreFileStamp &stamp)
{
    const QByteArray line = stateName(state) + ' ' + QByteArray::number(stamp.identity.device) + ' '
        + QByteArray::number(stamp.identity.inode) + ' ' + QByteArray::number(stamp.size) + ' '
        + QByteArray::number(stamp.modifiedNs) + ' ' + stamp.header.toHex() + '\n';
    // A stamp left behind by a failed write would describe an older file and have the
    // log of the latest entries set aside at the next start.
    if (stamp.identity.inode == 0 || FileWriting::replaceFile(pathFor(storePath), line))
        remove(storePath);
}

void StoreFileRecord::remove(const QString &storePath)
{
    QFile::remove(pathFor(storePath));
}

bool StoreFileRecord::logBelongsTo(const Record &record, const StoreFileStamp &now)
{
    if (record.state == State::checkpointing)
        return now.identity == record.stamp.identity;
    return now == record.stamp;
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
