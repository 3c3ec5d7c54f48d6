#include <QtTest>

#include "ScratchMount.h"
#include "StoreFailures.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "model/Food.h"
#include "platform/Sandbox.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString sharedPath()
{
    return Sandbox::appGroupContainer(kTestAppGroup) + QStringLiteral("/Model.sqlite");
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a statement list on the file through a connection of its own, in the rollback
// journal mode SQLite starts with.
void runOn(const QString &path, const QStringList &statements, QVariant *firstValue = nullptr)
{
    const QString name = QStringLiteral("direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
            if (firstValue && query.next())
                *firstValue = query.value(0);
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// A store that cannot be opened, or that SQLite finds corrupt later, reaches the
// failure handler with a message naming the file, and the file keeps its bytes.
class TestStoreLoadFailure : public QObject
{
    Q_OBJECT

private slots:
    void unopenableStoreIsReportedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("garbage file") << "garbage"
                                      << "file is not a database";
        QTest::newRow("folder in place of the file") << "folder"
                                                     << "";
        QTest::newRow("newer schema") << "newer"
                                      << "(version 7)";
        QTest::newRow("data root that cannot hold folders") << "root is a file"
                                                            << "";
        QTest::newRow("read-only data root") << "read-only root"
                                             << "";
        QTest::newRow("store lacking a column") << "missing column"
                                                << "FoodEntity has no column named barcode";
        QTest::newRow("store lacking a table") << "missing table"
                                               << "no table ExerciseEntity";
    }
    void unopenableStoreIsReportedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        ScopedDataRoot root;
        QString path;
        if (kind == QLatin1String("root is a file") || kind == QLatin1String("read-only root")) {
            path = root.path() + QStringLiteral("/AppGroup/") + kTestAppGroup
                + QStringLiteral("/Model.sqlite");
        } else {
            path = sharedPath();
        }

        if (kind == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray garbage;
            for (int i = 0; i < 8192; ++i)
                garbage.append(char((i * 7919) % 251));
            file.write(garbage);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            QFile inside(path + QStringLiteral("/keep"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
            inside.write("kept");
        } else if (kind == QLatin1String("newer")) {
            runOn(path,
                { QStringLiteral("CREATE TABLE Later (x INTEGER)"),
                    QStringLiteral("INSERT INTO Later VALUES (42)"),
                    QStringLiteral("PRAGMA user_version = 7") });
        } else if (kind == QLatin1String("missing column") || kind == QLatin1String("missing table")) {
            {
                ScopedStore store(false);
                FoodActionsCoreData::addFood(store, sampleFood());
            }
            runOn(path,
                { kind == QLatin1String("missing column")
                        ? QStringLiteral("ALTER TABLE FoodEntity DROP COLUMN barcode")
                        : QStringLiteral("DROP TABLE ExerciseEntity"),
                    // Left in the rollback journal, so opening it makes no side files.
                    QStringLiteral("PRAGMA journal_mode=DELETE") });
        } else if (kind == QLatin1String("root is a file")) {
            QFile file(root.path() + QStringLiteral("/AppGroup"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        } else if (kind == QLatin1String("read-only root")) {
            if (::geteuid() == 0)
                QSKIP("folder modes do not bind the superuser");
            QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        const QByteArray before = bytesOf(path);
        const QStringList entriesBefore
            = QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        RecordingFailureHandler handler;
        try {
            PersistenceController controller(kTestAppGroup, false);
            QFAIL("the store opened");
        } catch (const StoreFailed &) {
        }
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(handler.messages().size(), 1);
        QCOMPARE(handler.failures(), QList { StoreFailure::cannotOpen });
        const QString message = handler.messages().constFirst();
        QVERIFY2(message.startsWith(QStringLiteral("Unresolved error ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("{store: ") + path + QLatin1Char('}')), qPrintable(message));
        QVERIFY2(message.contains(expected), qPrintable(message));
        const QString fault = personWordsFault(handler.explanations().constFirst(), { path });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(bytesOf(path), before);
        if (kind == QLatin1String("folder"))
            QCOMPARE(bytesOf(path + QStringLiteral("/keep")), QByteArray("kept"));
        if (kind == QLatin1String("newer")) {
            QVariant version;
            runOn(path, { QStringLiteral("PRAGMA user_version") }, &version);
            QCOMPARE(version.toInt(), 7);
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        }
        // Nothing was made beside it either (no journal, no log, no store where none was).
        QCOMPARE(
            QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), entriesBefore);
    }

    // A data root on a disk mounted read-only is refused at the start, with or without a
    // log left by a kill beside the store (which SQLite could read but never write back),
    // as a folder the user may not write is: a mount changes no mode, so only a write
    // tells. Nothing on it changes, and the user reads why.
    void readOnlyDataRootIsRefused_data()
    {
        QTest::addColumn<bool>("withLog");
        QTest::newRow("a log left by a kill") << true;
        QTest::newRow("no log") << false;
    }
    void readOnlyDataRootIsRefused()
    {
        QFETCH(bool, withLog);
        ScratchMount disk;
        if (!disk.valid())
            QSKIP("mounting a scratch disk needs the superuser");
        const QByteArray previousRoot = qgetenv("BRIVO_DATA_ROOT");
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(disk.path()));
        const auto restoreRoot = qScopeGuard([&] { qputenv("BRIVO_DATA_ROOT", previousRoot); });
        const QString path = sharedPath();
        {
            QByteArray file;
            QByteArray log;
            QByteArray stamp;
            QByteArray index;
            {
                ScopedStore store(false);
                for (int i = 0; i < 5; ++i)
                    FoodActionsCoreData::addFood(store, sampleFood());
                // The pair as a kill leaves it, with the log's index.
                file = bytesOf(path);
                log = bytesOf(path + QStringLiteral("-wal"));
                stamp = bytesOf(path + QStringLiteral("-stamp"));
                index = bytesOf(path + QStringLiteral("-shm"));
            }
            QVERIFY(!log.isEmpty());
            if (withLog) {
                for (const auto &[suffix, bytes] : { std::pair { "", file }, std::pair { "-wal", log },
                         std::pair { "-stamp", stamp }, std::pair { "-shm", index } }) {
                    QFile out(path + QLatin1String(suffix));
                    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    QCOMPARE(out.write(bytes), bytes.size());
                }
            }
        }
        QCOMPARE(QFile::exists(path + QStringLiteral("-wal")), withLog);
        QVERIFY(disk.makeReadOnly());
        const QStringList entriesBefore
            = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QHash<QString, QByteArray> before;
        for (const QString &name : entriesBefore)
            before.insert(name, bytesOf(QFileInfo(path).path() + QLatin1Char('/') + name));

        RecordingFailureHandler handler;
        try {
            PersistenceController controller(kTestAppGroup, false);
            QFAIL("the store opened on a read-only disk");
        } catch (const StoreFailed &) {
        }
        QCOMPARE(handler.failures(), QList { StoreFailure::cannotOpen });
        const QString message = handler.messages().constFirst();
        QVERIFY2(message.contains(QStringLiteral("cannot be written")), qPrintable(message));
        const QString explanation = handler.explanations().constFirst();
        QVERIFY2(explanation.contains(QStringLiteral("read-only")), qPrintable(explanation));
        const QString fault = personWordsFault(explanation, { path });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(
            QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            entriesBefore);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(bytesOf(QFileInfo(path).path() + QLatin1Char('/') + it.key()), it.value());
    }

    // A data file, or a data folder, that is a symbolic link to nothing (its target moved
    // while the app was closed, a disk not mounted) is refused with the window naming where
    // it points: a new empty store made there would leave the user's data apart from what
    // the app shows. Nothing is made where it points, nor beside the link.
    void linkToNothingIsRefused_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("data file a link to a file moved away") << "file";
        QTest::newRow("data file a link into a folder that is gone") << "file in gone folder";
        QTest::newRow("data file a link to a link to nothing") << "file, chained";
        QTest::newRow("data folder a link to a folder that is gone") << "root";
        QTest::newRow("app group folder a link to a folder that is gone") << "group";
    }
    void linkToNothingIsRefused()
    {
        QFETCH(QString, link);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString root = home.path() + QStringLiteral("/data");
        const QString group = root + QStringLiteral("/AppGroup/") + kTestAppGroup;
        const QString path = group + QStringLiteral("/Model.sqlite");
        // An unmounted disk leaves its mount point: the folder the target was in is there.
        const QString disk = home.path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(disk));
        QString linkPath;
        QString target;
        if (link.startsWith(QLatin1String("file"))) {
            QVERIFY(QDir().mkpath(group));
            linkPath = path;
            target = disk
                + (link == QLatin1String("file in gone folder") ? QStringLiteral("/Brivo/Model.sqlite")
                                                                : QStringLiteral("/Model.sqlite"));
            if (link == QLatin1String("file, chained"))
                QVERIFY(QFile::link(disk + QStringLiteral("/Moved.sqlite"), target));
        } else if (link == QLatin1String("root")) {
            linkPath = root;
            target = disk + QStringLiteral("/Brivo");
        } else {
            QVERIFY(QDir().mkpath(root + QStringLiteral("/AppGroup")));
            linkPath = group;
            target = disk + QStringLiteral("/group");
        }
        QVERIFY(QFile::link(target, linkPath));
        const QByteArray previousRoot = qgetenv("BRIVO_DATA_ROOT");
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(root));
        const auto restoreRoot = qScopeGuard([&] { qputenv("BRIVO_DATA_ROOT", previousRoot); });
        // What lies where the link points, and the link itself.
        const auto there = [&] {
            QStringList found { QFile::decodeName(QFileInfo(linkPath).symLinkTarget().toUtf8()) };
            QDirIterator it(disk, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext())
                found.append(it.next());
            found.sort();
            return found;
        };
        const QStringList before = there();

        RecordingFailureHandler handler;
        try {
            PersistenceController controller(kTestAppGroup, false);
            QFAIL("the store opened through a link to nothing");
        } catch (const StoreFailed &) {
        }
        QCOMPARE(handler.failures(), QList { StoreFailure::cannotOpen });
        const QString message = handler.messages().constFirst();
        QVERIFY2(message.contains(linkPath) && message.contains(target), qPrintable(message));
        const QString fault = personWordsFault(handler.explanations().constFirst(), { linkPath, target });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(there(), before);
    }

    // A store of an earlier version that cannot be moved into the app group (a folder in
    // the way) is explained like every other store failure, not ended with an abort; the
    // old store keeps its bytes and nothing half-moved is left.
    void oldStoreThatCannotMoveIsReported()
    {
        ScopedDataRoot root;
        {
            ScopedStore store(false);
            FoodActionsCoreData::addFood(store, sampleFood());
        }
        const QString oldPath = PersistenceController::oldStoreURL();
        QVERIFY(QFile::rename(sharedPath(), oldPath));
        for (const char *suffix : { "-wal", "-shm" })
            QFile::remove(sharedPath() + QLatin1String(suffix));
        QVERIFY(QDir().mkpath(sharedPath()));
        {
            QFile inside(sharedPath() + QStringLiteral("/keep"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
            inside.write("kept");
        }
        const QByteArray before = bytesOf(oldPath);

        RecordingFailureHandler handler;
        try {
            PersistenceController controller(kTestAppGroup, false);
            QFAIL("the store opened with the old one not moved");
        } catch (const StoreFailed &) {
        }
        QCOMPARE(handler.failures(), QList { StoreFailure::cannotMove });
        const QString message = handler.messages().constFirst();
        QVERIFY2(
            message.startsWith(QStringLiteral("❌ Unable to migrate to shared store")), qPrintable(message));
        QVERIFY2(message.contains(oldPath) && message.contains(sharedPath()), qPrintable(message));
        // The window gives a sentence and the two places as paths, not the line above.
        const QString fault
            = personWordsFault(handler.explanations().constFirst(), { oldPath, sharedPath() });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(bytesOf(oldPath), before);
        QCOMPARE(bytesOf(sharedPath() + QStringLiteral("/keep")), QByteArray("kept"));
        QVERIFY(!QFile::exists(sharedPath() + QStringLiteral(".migrating")));
    }

    // SQLite writes on through the handle it opened: once the path names another file, or
    // none, saves would be acknowledged and lost. The next save stops, and nothing after it
    // is taken.
    void storeFileGoneStopsTheSaves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed with its side files") << "removed";
        QTest::newRow("replaced by another store") << "replaced";
        QTest::newRow("log removed") << "log removed";
    }
    void storeFileGoneStopsTheSaves()
    {
        QFETCH(QString, change);
        ScopedDataRoot root;
        const QString path = sharedPath();
        const QString other = root.path() + QStringLiteral("/Other.sqlite");
        runOn(other, { QStringLiteral("CREATE TABLE Other (x INTEGER)") });

        RecordingFailureHandler handler;
        PersistenceController controller(kTestAppGroup, false);
        for (int i = 0; i < 20; ++i)
            FoodActionsCoreData::addFood(controller, sampleFood());
        if (change == QLatin1String("removed")) {
            for (const char *suffix : { "", "-wal", "-shm" })
                QVERIFY(QFile::remove(path + QLatin1String(suffix)));
        } else if (change == QLatin1String("replaced")) {
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(path + QStringLiteral("-wal")));
        }

        try {
            FoodActionsCoreData::addFood(controller, sampleFood(QStringLiteral("After")));
            QFAIL("a save into a store file that is gone was taken");
        } catch (const StoreFailed &) {
        }
        QCOMPARE(handler.messages().size(), 1);
        QCOMPARE(handler.failures(), QList { StoreFailure::changedWhileRunning });
        const QString message = handler.messages().constFirst();
        QVERIFY2(message.contains(QStringLiteral("removed or replaced")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("{store: ") + path + QLatin1Char('}')), qPrintable(message));
        const QString fault = personWordsFault(handler.explanations().constFirst(), { path });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Another program writing into the open file itself (a backup copied over it with cp,
    // a truncate) leaves the path naming the same file, but the pages SQLite holds and its
    // log no longer match it. The next save stops before anything is written, nothing
    // after it is taken, the file keeps what was put there, and the next start reads it
    // as it is, without the old log laid over it.
    void storeFileChangedInPlaceStopsTheSaves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("overwritten by a backup") << "overwritten";
        QTest::newRow("truncated") << "truncated";
    }
    void storeFileChangedInPlaceStopsTheSaves()
    {
        QFETCH(QString, change);
        ScopedDataRoot root;
        const QString path = sharedPath();
        {
            ScopedStore store(false);
            for (int i = 0; i < 3; ++i)
                FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("Kept")));
        }
        const QByteArray backup = bytesOf(path);
        QVERIFY(!backup.isEmpty());

        RecordingFailureHandler handler;
        QByteArray putThere;
        {
            PersistenceController controller(kTestAppGroup, false);
            // Enough saves for the app to copy its log into the file itself at least once.
            const QString longName = QStringLiteral("Later ").repeated(700);
            for (int i = 0; i < 1000 && bytesOf(path) == backup; ++i)
                FoodActionsCoreData::addFood(controller, sampleFood(longName));
            QVERIFY(handler.messages().isEmpty());
            QVERIFY(bytesOf(path) != backup);
            {
                // In place, as cp and truncate do: the same file, other bytes.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                if (change == QLatin1String("overwritten"))
                    QCOMPARE(file.write(backup), backup.size());
            }
            putThere = bytesOf(path);

            try {
                FoodActionsCoreData::addFood(controller, sampleFood(QStringLiteral("After")));
                QFAIL("a save into a store file changed in place was taken");
            } catch (const StoreFailed &) {
            }
            QCOMPARE(handler.messages().size(), 1);
            QCOMPARE(handler.failures(), QList { StoreFailure::changedWhileRunning });
            const QString message = handler.messages().constFirst();
            QVERIFY2(message.contains(QStringLiteral("overwritten or truncated")), qPrintable(message));
            QVERIFY2(
                message.contains(QStringLiteral("{store: ") + path + QLatin1Char('}')), qPrintable(message));
            // The user reads where the entries saved since are kept.
            const QStringList kept
                = QDir(QFileInfo(path).path()).entryList({ QStringLiteral("Model.sqlite-wal.replaced-*") });
            QCOMPARE(kept.size(), 1);
            const QString fault = personWordsFault(handler.explanations().constFirst(),
                { path, QFileInfo(path).path() + '/' + kept.constFirst() });
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            bool refused = false;
            try {
                FoodActionsCoreData::addFood(controller, sampleFood(QStringLiteral("After")));
            } catch (const StoreError &) {
                refused = true;
            }
            QVERIFY2(refused, "a save after the stop was taken");
        }
        QCOMPARE(handler.messages().size(), 1);
        QCOMPARE(bytesOf(path), putThere);
        // The log of the file that was there is kept aside, not laid over this one.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QCOMPARE(
            QDir(QFileInfo(path).path()).entryList({ QStringLiteral("Model.sqlite-wal.replaced-*") }).size(),
            1);
        if (change == QLatin1String("overwritten")) {
            ScopedStore store(false);
            QSqlQuery query(store.database());
            QVERIFY(query.exec(QStringLiteral("SELECT group_concat(name), count(*) FROM FoodEntity")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("Kept,Kept,Kept"));
            QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
        }
    }

    // The look at the file before each save goes through SQLite's own handle of it: a
    // descriptor of the file opened and closed beside it would drop every lock SQLite
    // holds on it (they belong to the process), and another program (the widget, the
    // sqlite3 shell) could then take the store over, copy the log into it and delete it.
    void checksBeforeSavesKeepTheStoreLocked()
    {
        ScopedDataRoot root;
        PersistenceController controller(kTestAppGroup, false);
        for (int i = 0; i < 3; ++i)
            FoodActionsCoreData::addFood(controller, sampleFood());
        // A lock of this descriptor's own (an open-file-description lock) meets the
        // process's locks as another program's would: SQLite's shared range must be held.
        const int fd = ::open(QFile::encodeName(sharedPath()).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        struct flock lock
        {
        };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002; // SQLite's shared range, after its pending and reserved bytes
        lock.l_len = 510;
        const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
        const short held = lock.l_type;
        // Closing it drops the process's locks too: nothing is saved after it.
        ::close(fd);
        QVERIFY(asked);
        QCOMPARE(held, short(F_RDLCK));
    }

    // A store that opens but whose table of foods is damaged is reported on the first
    // read or write that meets the damage, not taken for an empty day.
    void corruptionMetLaterIsReportedUntouched_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("fetch") << "fetch";
        QTest::newRow("save") << "save";
        QTest::newRow("streak rebuild") << "rebuild";
    }
    void corruptionMetLaterIsReportedUntouched()
    {
        QFETCH(QString, use);
        ScopedDataRoot root;
        {
            ScopedStore store(false);
            for (int i = 0; i < 200; ++i)
                FoodActionsCoreData::addFood(store, sampleFood());
        }
        const QString path = sharedPath();
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVariant rootPage;
        runOn(path, { QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'FoodEntity'") },
            &rootPage);
        QVariant pageSize;
        runOn(path, { QStringLiteral("PRAGMA page_size") }, &pageSize);
        QVERIFY(rootPage.toInt() > 1);
        QList<int> damaged { rootPage.toInt() };
        if (use == QLatin1String("rebuild")) {
            // The rebuild reads the dates from their index alone.
            QVariant indexPages;
            runOn(path,
                { QStringLiteral("SELECT group_concat(rootpage) FROM sqlite_master "
                                 "WHERE type = 'index' AND tbl_name = 'FoodEntity'") },
                &indexPages);
            for (const QString &page : indexPages.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                damaged.append(page.toInt());
            QVERIFY(damaged.size() > 1);
        }
        for (const int page : damaged) {
            // The page's type byte and header: no valid b-tree page looks like this.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(page - 1) * pageSize.toInt()));
            file.write(QByteArray(12, char(0x7f)));
        }
        const QByteArray before = bytesOf(path);

        RecordingFailureHandler handler;
        {
            PersistenceController controller(kTestAppGroup, false);
            QVERIFY(handler.messages().isEmpty());
            try {
                if (use == QLatin1String("save")) {
                    FoodActionsCoreData::addFood(controller, sampleFood());
                } else if (use == QLatin1String("fetch")) {
                    FetchRequest request { QStringLiteral("FoodEntity") };
                    controller.viewContext().fetch<FoodEntity>(request);
                } else {
                    // A small store is rebuilt once the event loop runs again.
                    controller.rebuildStreakDays();
                    QCoreApplication::processEvents();
                    QCoreApplication::processEvents();
                }
                QFAIL("the damaged table was used without a report");
            } catch (const StoreFailed &) {
            }
        }
        QCOMPARE(handler.messages().size(), 1);
        QCOMPARE(handler.failures(), QList { StoreFailure::damaged });
        const QString message = handler.messages().constFirst();
        QVERIFY2(message.startsWith(QStringLiteral("Unresolved error ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("{store: ") + path + QLatin1Char('}')), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("malformed")), qPrintable(message));
        const QString fault = personWordsFault(handler.explanations().constFirst(), { path });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(bytesOf(path), before);
    }
};

QTEST_GUILESS_MAIN(TestStoreLoadFailure)
#include "tst_storeloadfailure.moc"
