#include "store/ReadOnlyStore.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace {

sqlite3_vfs *&baseVfs()
{
    static sqlite3_vfs *base = nullptr;
    return base;
}

// The default file system's open, except that the log is opened only where it is: a
// reader's open never makes one.
int openWithoutMaking(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (flags & SQLITE_OPEN_WAL)
        flags &= ~SQLITE_OPEN_CREATE;
    sqlite3_vfs *base = baseVfs();
    return base->xOpen(base, name, file, flags, outFlags);
}

// The name of the file system that opens no log it does not find; registered once, beside
// the default one, which stays the default.
const char *readerVfs()
{
    static const char *const name = []() -> const char * {
        static sqlite3_vfs vfs {};
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        if (!base)
            return nullptr;
        baseVfs() = base;
        vfs = *base;
        vfs.pNext = nullptr;
        vfs.zName = "brivo-read-only";
        vfs.xOpen = &openWithoutMaking;
        if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
            return nullptr;
        return vfs.zName;
    }();
    return name;
}

// Reads the file's header through the connection: where its log is opened.
QString firstRead(QSqlDatabase &db, QString *nativeCode = nullptr)
{
    if (!db.open()) {
        if (nativeCode)
            *nativeCode = db.lastError().nativeErrorCode();
        return db.lastError().text();
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return {};
    if (nativeCode)
        *nativeCode = query.lastError().nativeErrorCode();
    const QString error = query.lastError().text();
    return error.isEmpty() ? QStringLiteral("the store could not be read") : error;
}

} // namespace

QString ReadOnlyStore::open(QSqlDatabase &db, const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("no store at ") + QFileInfo(path).fileName();
    const QString file = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (const char *vfs = readerVfs()) {
        db.setDatabaseName(file + QStringLiteral("?mode=ro&readonly_shm=1&vfs=") + QString::fromLatin1(vfs));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QString code;
        const QString error = firstRead(db, &code);
        // SQLITE_CANTOPEN: no log, or no index, beside the file: the app closed the store,
        // copying everything into the file. Anything else (the store busy, damaged) is said.
        if (error.isEmpty() || code != QLatin1String("14"))
            return error;
        db.close();
    } else if (QFileInfo::exists(path + QStringLiteral("-wal"))) {
        // Without a file system of its own, a log seen is read through as SQLite reads it.
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        return firstRead(db);
    }
    db.setDatabaseName(file + QStringLiteral("?mode=ro&immutable=1"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    return firstRead(db);
}
