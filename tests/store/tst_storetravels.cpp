#include "StoreFailures.h"
#include "StoreRuns.h"
#include "platform/Clock.h"
#include "store/Persistence.h"
#include "store/UnkeptMeals.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/vfs.h>
#include <unistd.h>

namespace {
constexpr long kTmpfsMagic = 0x01021994;
} // namespace

// A data folder goes places: copied or moved whole (cp -a, cp -r, another file system),
// a backup put back over part of it, its stamp lost. Wherever the store file and its log
// go together they stay a pair: the next start replays the log, and every food whose save
// returned is there. A log written for another copy of the file (a backup put back) is set
// aside unread, and the user is told where it is. A log nothing vouches for is used only
// when the store reads whole through it. Each row: a real data root, a run killed after
// its saves, the journey, the next start of the store; the file is then whole and holds
// exactly the foods it should.
class TestStoreTravels : public QObject
{
    Q_OBJECT

private slots:
    void storeTravelsWithItsLog_data()
    {
        QTest::addColumn<QString>("journey");
        // A run that saved more foods and quit between the backup and the killed run: the
        // file then moves on past the backup.
        QTest::addColumn<bool>("middleRun");
        // The killed run saves enough for the store to copy its log into the file and
        // start it anew before the kill.
        QTest::addColumn<bool>("largeRun");
        // The backup is what the store must hold afterwards (instead of every food).
        QTest::addColumn<bool>("restored");

        QTest::newRow("a kill, then a restart") << "" << true << false << false;
        QTest::newRow("a kill after the log was copied in, then a restart") << "" << true << true << false;
        QTest::newRow("folder copied with cp -a") << "cp -a" << true << false << false;
        QTest::newRow("folder copied with cp -a after the log was copied in")
            << "cp -a" << true << true << false;
        QTest::newRow("folder copied with cp -r") << "cp -r" << true << false << false;
        QTest::newRow("folder moved to a tmpfs folder") << "tmpfs" << true << false << false;
        QTest::newRow("file put back") << "file" << true << false << true;
        QTest::newRow("file moved back") << "mv file" << true << false << true;
        QTest::newRow("file and stamp put back, the backup's run the last")
            << "file+stamp" << false << false << true;
        QTest::newRow("file and stamp put back after later runs") << "file+stamp" << true << true << true;
        QTest::newRow("stamp deleted") << "no stamp" << true << false << false;
        QTest::newRow("stamp garbage") << "garbage stamp" << true << false << false;
        QTest::newRow("stamp a folder") << "folder stamp" << true << false << false;
        QTest::newRow("file put back, stamp deleted") << "file, no stamp" << true << false << true;
        QTest::newRow("file put back, stamp garbage") << "file, garbage stamp" << true << false << true;
        QTest::newRow("file put back, stamp a folder") << "file, folder stamp" << true << false << true;
        // Runs so small that the log's pages, read over the backup, still make a store
        // that reads whole: only the log's own record of the file it was written over
        // tells it from the store's own log.
        QTest::newRow("file put back after small runs, stamp deleted")
            << "file, no stamp, small" << true << false << true;
        // Its log written as earlier versions wrote it: no stamp, nothing of the app's own.
        QTest::newRow("store of an earlier version with its own log")
            << "earlier version" << true << false << false;
        QTest::newRow("store of an earlier version in the app group with its own log")
            << "earlier version in place" << true << false << false;
        QTest::newRow("a kill while the log was copied in") << "mid-copy" << true << false << false;

        // The file and its log copied as a pair after a kill, later runs, then the pair put
        // back: a stamp that describes another file says nothing of the pair's log, which
        // its own record and the check keep.
        QTest::newRow("pair put back after later runs, the later stamp beside it")
            << "pair, later stamp" << true << false << false;
        QTest::newRow("pair put back after later runs, the later stamp beside it, a large run")
            << "pair, later stamp" << true << true << false;
        QTest::newRow("pair put back after later runs, no stamp")
            << "pair, no stamp" << true << false << false;
        QTest::newRow("pair put back after later runs with its own stamp")
            << "pair, own stamp" << true << false << false;
        QTest::newRow("a sibling folder's stamp beside the file")
            << "sibling stamp" << true << false << false;

        // Every state a stamp can be in, describing the file beside it, or another one
        // beside a log written for that other one (a backup put back).
        QTest::newRow("new-log stamp of the file") << "new-log stamp" << true << false << false;
        QTest::newRow("file put back, new-log stamp of the later file")
            << "file, new-log stamp" << true << false << true;
        QTest::newRow("file put back, new-log stamp of the backup itself")
            << "file, new-log stamp of the backup" << true << false << true;
        QTest::newRow("checkpointing stamp of the file") << "checkpointing stamp" << true << false << false;
        QTest::newRow("file put back, checkpointing stamp of the later file")
            << "file, checkpointing stamp" << true << false << true;

        // Where the store file is a link, SQLite keeps the log beside its target.
        QTest::newRow("file a link, a kill then a start") << "file link" << true << false << false;
        QTest::newRow("file a link, a backup copied through it")
            << "file link, file" << true << false << true;
        QTest::newRow("data folder a link") << "root link" << true << false << false;
    }
    void storeTravelsWithItsLog()
    {
        QFETCH(QString, journey);
        QFETCH(bool, middleRun);
        QFETCH(bool, largeRun);
        QFETCH(bool, restored);

        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        if (journey == QLatin1String("root link")) {
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/elsewhere/data")));
            QVERIFY(symlinkTo(home.path() + QStringLiteral("/elsewhere/data"), root));
        } else
            QVERIFY(QDir().mkpath(root));
        if (journey.startsWith(QLatin1String("file link"))) {
            // To a file made for it: a link that names nothing is refused.
            QVERIFY(symlinkTo(home.path() + QStringLiteral("/elsewhere/Linked.sqlite"), storeIn(root)));
            QVERIFY(writeFileBytes(home.path() + QStringLiteral("/elsewhere/Linked.sqlite"), QByteArray()));
        }
        const QStringList backupFoods = runAndQuit(root, QStringLiteral("Backup"), 3, 100);
        // The whole folder, at a clean close, and the file alone (through a link).
        const QString backup = home.path() + QStringLiteral("/backup");
        QVERIFY(run(QStringLiteral("cp"), { QStringLiteral("-a"), root, backup }));
        const QString backupFile = home.path() + QStringLiteral("/backup.sqlite");
        QVERIFY(run(QStringLiteral("cp"), { storeIn(root), backupFile }));
        const bool small = journey.endsWith(QLatin1String("small"));
        const QStringList middleFoods = middleRun
            ? runAndQuit(root, QStringLiteral("Middle"), small ? 1 : 40, small ? 100 : 3000)
            : QStringList();
        const qint64 sizeBeforeKill = QFileInfo(storeIn(root)).size();
        const int laterCount = small ? 1 : largeRun ? 260 : 30;
        const QStringList laterFoods = runAndKill(root, QStringLiteral("Later"), laterCount,
            small          ? 100
                : largeRun ? 16000
                           : 2000,
            journey.startsWith(QLatin1String("earlier version")));
        QCOMPARE(laterFoods.size(), laterCount);
        const QString store = storeIn(root);
        const QString stamp = fileOf(root) + QStringLiteral("-stamp");
        QVERIFY(QFileInfo(fileOf(root) + QStringLiteral("-wal")).size() > 0);
        // A large run copied its log into the file and started it anew before the kill.
        QCOMPARE(QFileInfo(store).size() > sizeBeforeKill + 2 * 1024 * 1024, largeRun);

        // The killed run was saving a meal too: its record beside the store goes where the
        // store goes, and the next start names the meal. (The runs a pair's journey makes
        // after the kill name it then.)
        const QString named
            = journey.startsWith(QLatin1String("pair")) ? QString() : QStringLiteral("Travelling meal");
        UnkeptMeals::saving(store, QUuid::createUuid(), QStringLiteral("Travelling meal"),
            QDateTime(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc()));
        QVERIFY(QFileInfo(store + QStringLiteral("-saving")).size() > 0);

        QString next = root;
        std::optional<QTemporaryDir> elsewhere;
        const auto putFileBack = [&] {
            QVERIFY(run(QStringLiteral("cp"), { backupFile, store })); // in place, as cp writes
        };
        if (journey == QLatin1String("cp -a") || journey == QLatin1String("cp -r")) {
            next = home.path() + QStringLiteral("/copy");
            QVERIFY(run(QStringLiteral("cp"), { journey.mid(3), root, next }));
        } else if (journey == QLatin1String("tmpfs")) {
            struct statfs info
            {
            };
            if (::statfs("/dev/shm", &info) != 0 || long(info.f_type) != kTmpfsMagic
                || ::access("/dev/shm", W_OK) != 0)
                QSKIP("no writable tmpfs at /dev/shm to move the folder to");
            QVERIFY(elsewhere.emplace(QStringLiteral("/dev/shm/brivo-travel-XXXXXX")).isValid());
            next = elsewhere->path() + QStringLiteral("/data");
            QVERIFY(run(QStringLiteral("mv"), { root, next }));
            QVERIFY(!QFileInfo::exists(root));
        } else if (journey == QLatin1String("file")) {
            putFileBack();
        } else if (journey == QLatin1String("mv file")) {
            QVERIFY(run(QStringLiteral("cp"), { storeIn(backup), store + QStringLiteral(".restoring") }));
            QVERIFY(::rename(QFile::encodeName(store + QStringLiteral(".restoring")).constData(),
                        QFile::encodeName(store).constData())
                == 0);
        } else if (journey == QLatin1String("file+stamp")) {
            QVERIFY(run(QStringLiteral("cp"),
                { QStringLiteral("-a"), storeIn(backup), storeIn(backup) + QStringLiteral("-stamp"),
                    QFileInfo(store).path() }));
        } else if (journey.startsWith(QLatin1String("file, "))
            || journey == QLatin1String("file link, file")) {
            putFileBack();
        } else if (journey.startsWith(QLatin1String("pair, "))) {
            // Copied as a pair after the kill, two more runs, then put back with cp.
            const QString pair = home.path() + QStringLiteral("/pair");
            QVERIFY(QDir().mkpath(pair));
            const QStringList files { store, store + QStringLiteral("-wal"), stamp };
            QVERIFY(run(QStringLiteral("cp"), QStringList(files) << pair));
            runAndQuit(root, QStringLiteral("After"), 20, 3000);
            runAndQuit(root, QStringLiteral("Last"), 5, 100);
            QVERIFY(!QFile::exists(store + QStringLiteral("-wal")));
            QVERIFY(run(QStringLiteral("cp"),
                { pair + QStringLiteral("/Model.sqlite"), pair + QStringLiteral("/Model.sqlite-wal"),
                    QFileInfo(store).path() }));
            if (journey == QLatin1String("pair, own stamp"))
                QVERIFY(run(QStringLiteral("cp"), { pair + QStringLiteral("/Model.sqlite-stamp"), stamp }));
        } else if (journey == QLatin1String("sibling stamp")) {
            const QString sibling = home.path() + QStringLiteral("/sibling");
            runAndQuit(sibling, QStringLiteral("Sibling"), 4, 100);
            QVERIFY(QFile::remove(stamp));
            QVERIFY(QFile::copy(storeIn(sibling) + QStringLiteral("-stamp"), stamp));
        }
        if (journey.endsWith(QLatin1String("new-log stamp")))
            QVERIFY(restamp(stamp, "new-log"));
        else if (journey.endsWith(QLatin1String("checkpointing stamp")))
            QVERIFY(restamp(stamp, "checkpointing"));
        else if (journey.endsWith(QLatin1String("new-log stamp of the backup")))
            QVERIFY(restamp(stamp, "new-log", storeIn(backup)));
        if (journey.contains(QLatin1String("no stamp"))
            || journey == QLatin1String("earlier version in place")) {
            QVERIFY(QFile::remove(stamp));
        } else if (journey.endsWith(QLatin1String("garbage stamp"))) {
            QVERIFY(writeFileBytes(stamp, QByteArray("\x7f garbage, not a stamp \x01\x02\n").repeated(20)));
        } else if (journey.endsWith(QLatin1String("folder stamp"))) {
            QVERIFY(QFile::remove(stamp));
            QVERIFY(QDir().mkpath(stamp + QStringLiteral("/inside")));
        } else if (journey == QLatin1String("earlier version")) {
            // Where earlier versions kept the store, with no stamp beside it.
            QString old;
            {
                UseDataRoot use(root);
                old = PersistenceController::oldStoreURL();
            }
            for (const char *suffix : { "", "-wal", "-shm", "-saving" })
                QVERIFY(QFile::rename(store + QLatin1String(suffix), old + QLatin1String(suffix)));
            QVERIFY(QFile::remove(stamp));
        } else if (journey == QLatin1String("mid-copy")) {
            // What the stamp says when the run ends while copying its log into the file: the
            // file is then complete only with the log.
            QList<QByteArray> fields = fileBytes(stamp).trimmed().split(' ');
            QCOMPARE(fields.size(), 10);
            fields[2] = "checkpointing";
            fields[3] = QByteArray::number(fields.at(3).toLongLong() - 4096);
            QVERIFY(writeFileBytes(stamp, fields.join(' ') + '\n'));
        }

        QStringList expected = backupFoods;
        if (!restored)
            expected += middleFoods + laterFoods;
        expected.sort();
        checkTwoStarts(next, expected, restored, named);
    }

    // A backup put over the file while the store is open: the quit copies nothing into it
    // and sets the log aside, and the next start tells the user where it is (nobody saw
    // the app at its quit), once.
    void restoreWhileOpenIsToldAtTheNextStart_data()
    {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("copied over the open file") << false;
        QTest::newRow("moved over the open file") << true;
    }
    void restoreWhileOpenIsToldAtTheNextStart()
    {
        QFETCH(bool, renamedOver);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Backup"), 3, 100);
        const QString store = storeIn(root);
        const QByteArray backup = fileBytes(store);
        runAndQuit(root, QStringLiteral("Middle"), 40, 3000);
        {
            UseDataRoot use(root);
            PersistenceController open(kTestAppGroup, false);
            addFoods(open, QStringLiteral("Later"), 5, 100, true);
            if (renamedOver) {
                QVERIFY(writeFileBytes(store + QStringLiteral(".restoring"), backup));
                QVERIFY(::rename(QFile::encodeName(store + QStringLiteral(".restoring")).constData(),
                            QFile::encodeName(store).constData())
                    == 0);
            } else {
                QVERIFY(writeFileBytes(store, backup));
            }
        }
        checkTwoStarts(root, expected, true);
    }

    // A backup taken while the app runs holds its log as it was at that moment; a restore
    // that only fills in missing files (cp -n, rsync --ignore-existing, a file manager's
    // "skip existing") puts that log back beside a file that went further. The log never
    // overwrites the file's newer pages: one that holds less of its generation than the
    // file already does is set aside (every frame of it is in the file), said once, and
    // every food stays; one that is the whole of what the file went through changes
    // nothing and is not said. The backup's run ends with a quit, or with a kill and a
    // start after it that quits (saving more foods into the same log, or not).
    void logFromAHotBackupNeverOverwritesNewerPages_data()
    {
        QTest::addColumn<int>("copiedAfter");
        // The run saves enough for the store to copy its log into the file and start it
        // anew after the copy.
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("setAside");
        const QString quit = QStringLiteral("quit");
        const QString kill = QStringLiteral("kill, a start, a quit");
        const QString more = QStringLiteral("kill, a start that saves more, a quit");
        QTest::newRow("copied early, the run quits") << 5 << false << quit << true;
        QTest::newRow("copied midway, the run quits") << 30 << false << quit << true;
        QTest::newRow("copied at the end, the run quits") << 60 << false << quit << false;
        QTest::newRow("copied early, a kill, the next run quits") << 5 << false << kill << true;
        QTest::newRow("copied at the end, a kill, the next run quits") << 60 << false << kill << false;
        QTest::newRow("copied midway, a kill, the next run saves more") << 30 << false << more << true;
        QTest::newRow("copied at the end, a kill, the next run saves more") << 60 << false << more << true;
        QTest::newRow("copied before the log started anew, the run quits") << 20 << true << quit << true;
        QTest::newRow("copied before the log started anew, a kill, the next run saves more")
            << 20 << true << more << true;
    }
    void logFromAHotBackupNeverOverwritesNewerPages()
    {
        QFETCH(int, copiedAfter);
        QFETCH(bool, large);
        QFETCH(QString, ending);
        QFETCH(bool, setAside);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Before"), 3, 100);
        const QString backup = home.path() + QStringLiteral("/hot");
        QVERIFY(QDir().mkpath(backup));
        WriterOrder order { QStringLiteral("Hot"), large ? 260 : 60, large ? 16000 : 2000 };
        order.quit = ending == QLatin1String("quit");
        order.hotCopiesAfter = { copiedAfter };
        order.hotCopies = backup;
        const WriterRun writer = runWriter(root, order);
        QCOMPARE(writer.saved.size(), order.count);
        QCOMPARE(writer.killed, !order.quit);
        expected += writer.saved;
        if (ending.startsWith(QLatin1String("kill"))) {
            UseDataRoot use(root);
            PersistenceController store(kTestAppGroup, false);
            QVERIFY2(store.logNotice().isEmpty(), qPrintable(store.logNotice()));
            if (ending.contains(QLatin1String("more")))
                expected += addFoods(store, QStringLiteral("After"), 20, 2000, true);
        }
        expected.sort();
        const QString store = storeIn(root);
        QVERIFY(!QFile::exists(store + QStringLiteral("-wal")));
        // Only what is missing is put back.
        for (const char *side : { "wal", "shm" }) {
            const QString path = store + QLatin1Char('-') + QLatin1String(side);
            if (!QFile::exists(path))
                QVERIFY(QFile::copy(backup + QLatin1Char('/') + QLatin1String(side) + QLatin1Char('-')
                        + QString::number(copiedAfter),
                    path));
        }
        checkTwoStarts(root, expected, setAside);
    }

    // A file with the stamped size and header but other pages (a copy edited by an SQLite
    // tool that left its first page alone, put in place while a kill's log waits beside it)
    // is not taken for the stamped one: the log is read over it only with a copy kept and
    // the whole store checked; it damages the store here, so the file is kept as it was put
    // there and the log set aside, said once.
    void fileWithTheStampedHeaderButOtherPagesIsNotTakenForIt()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Backup"), 3, 100);
        expected += runAndQuit(root, QStringLiteral("Middle"), 40, 3000);
        expected.sort();
        const QString store = storeIn(root);
        const QString edited = home.path() + QStringLiteral("/edited.sqlite");
        QVERIFY(QFile::copy(store, edited));
        QCOMPARE(runAndKill(root, QStringLiteral("Later"), 30, 2000).size(), 30);
        QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);
        {
            // The tool moves one early food to the next day in the copy.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tool"));
            db.setDatabaseName(edited);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(
                QStringLiteral("UPDATE FoodEntity SET date = date + 86400000 WHERE name = 'Middle 001'")));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tool"));
        QVERIFY(!QFile::exists(edited + QStringLiteral("-wal")));
        const QByteArray file = fileBytes(store);
        const QByteArray other = fileBytes(edited);
        QCOMPARE(other.size(), file.size());
        QCOMPARE(other.left(100), file.left(100));
        QVERIFY(other != file);
        QVERIFY(run(QStringLiteral("cp"), { edited, store })); // in place, as cp writes

        checkTwoStarts(root, expected, true);
    }

    // Two data folders made from one template, times kept (cp -a), each with a killed run's
    // log: their files have the same size, header and time. A stamp copied from the one
    // beside the other's file describes that file by content, yet was written for another
    // one: it says nothing sure of the log there, which its own record and the check judge,
    // and every food of that folder's run is kept. Beside the very file it was written for,
    // the stamp still sets an older log aside (the rows of storeTravelsWithItsLog above).
    void templateCopiesKeepTheirOwnLogs_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::newRow("the other folder's stamp beside the file") << "other";
        QTest::newRow("the other folder's stamp, the folder then moved (cp -a)") << "other, moved";
        QTest::newRow("its own stamp") << "own";
        QTest::newRow("no stamp") << "none";
    }
    void templateCopiesKeepTheirOwnLogs()
    {
        QFETCH(QString, stamp);
        QTemporaryDir home;
        const QString templ = home.path() + QStringLiteral("/template");
        const QStringList templateFoods = runAndQuit(templ, QStringLiteral("Template"), 3, 100);
        const QString first = home.path() + QStringLiteral("/first");
        const QString second = home.path() + QStringLiteral("/second");
        QVERIFY(run(QStringLiteral("cp"), { QStringLiteral("-a"), templ, first }));
        QVERIFY(run(QStringLiteral("cp"), { QStringLiteral("-a"), templ, second }));
        const QStringList firstFoods = runAndKill(first, QStringLiteral("First"), 200, 100);
        const QStringList secondFoods = runAndKill(second, QStringLiteral("Second"), 200, 100);
        QCOMPARE(firstFoods.size(), 200);
        QCOMPARE(secondFoods.size(), 200);
        // The files still hold what the template did: only the logs differ.
        QCOMPARE(fileBytes(storeIn(first)), fileBytes(storeIn(second)));

        const QString secondStamp = storeIn(second) + QStringLiteral("-stamp");
        if (stamp.startsWith(QLatin1String("other"))) {
            QVERIFY(QFile::remove(secondStamp));
            QVERIFY(
                run(QStringLiteral("cp"), { QStringLiteral("-a"), storeIn(first) + "-stamp", secondStamp }));
        } else if (stamp == QLatin1String("none")) {
            QVERIFY(QFile::remove(secondStamp));
        }
        QString next = second;
        if (stamp.endsWith(QLatin1String("moved"))) {
            next = home.path() + QStringLiteral("/moved");
            QVERIFY(run(QStringLiteral("cp"), { QStringLiteral("-a"), second, next }));
        }
        QStringList expected = templateFoods + secondFoods;
        expected.sort();
        checkTwoStarts(next, expected, false);
    }

    // On a large store the streak days are rebuilt on a connection of their own, whose
    // commit may start the log anew: a kill right after it keeps them, as any other entry.
    void streakDaysRebuiltOnTheirOwnConnectionSurviveAKill()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        runAndQuit(root, QStringLiteral("Big"), 200, 16000);
        QVERIFY(QFileInfo(storeIn(root)).size() > 2 << 20); // what the rebuild does on its own
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
        env.insert(QStringLiteral("BRIVO_TRAVEL_WRITER"), QStringLiteral("rebuild:0:0"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("saveFoodsAndDie") });
        QVERIFY(child.waitForFinished(Deadline::ms(120000)));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(child.readAllStandardOutput().contains("rebuilt 200\n"), "the rebuild did not finish");
        QVERIFY(QFileInfo(storeIn(root) + QStringLiteral("-wal")).size() > 0);

        const Start seen = startOn(root);
        QCOMPARE(seen.contents.integrity, QStringLiteral("ok"));
        QCOMPARE(seen.contents.streakDays, 200);
        QVERIFY(seen.setAside.isEmpty());
        QVERIFY2(seen.notice.isEmpty(), qPrintable(seen.notice));
    }

    // The start after a run cut short rebuilds the streak days, on a large store on a
    // connection of its own. Whatever became of the store file while the app was closed
    // (copied back with other times, its stamp lost, an SQLite tool switched it out of its
    // log mode, a compacted copy put in its place, an earlier version's store waiting at its
    // old place), that connection's write is the app's own: the days are seen, the next save
    // is taken, the quit copies the log into the file and leaves neither log nor index
    // beside it, and the next start has nothing to tell. The stamp's rules stand: the log
    // the cut short run left goes with its file as before.
    void aStartsOwnStreakRebuildIsNotTakenForAnotherProgramsWrite_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("save");
        for (const char *change : { "unchanged", "copied back in, with other times", "its stamp removed",
                 "switched out of its log mode by an SQLite tool", "a compacted copy put in its place",
                 "an earlier version's store at its old place" }) {
            QTest::addRow("%s, then a save", change) << QString::fromLatin1(change) << true;
            QTest::addRow("%s, then a quit", change) << QString::fromLatin1(change) << false;
        }
    }
    void aStartsOwnStreakRebuildIsNotTakenForAnotherProgramsWrite()
    {
        QFETCH(QString, change);
        QFETCH(bool, save);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        // Large enough for the rebuild to write on its own connection; each food on a day of
        // its own.
        QStringList expected = runAndQuit(root, QStringLiteral("Big"), 40, 80000);
        const QString store = storeIn(root);
        QVERIFY(QFileInfo(store).size() > 2 << 20);
        expected += runAndKill(root, QStringLiteral("Later"), 30, 2000);
        QCOMPARE(expected.size(), 70);
        QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);

        // The app closed, as the cut short run left it.
        const auto tool = [](const QString &path, const QString &statement) {
            const QString name = QStringLiteral("tool");
            bool done = false;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                QSqlQuery query(db);
                done = db.open() && query.exec(statement);
                query.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return done;
        };
        if (change == QLatin1String("copied back in, with other times")) {
            QVERIFY(run(QStringLiteral("cp"), { store, home.path() + QStringLiteral("/copy.sqlite") }));
            QVERIFY(run(QStringLiteral("cp"), { home.path() + QStringLiteral("/copy.sqlite"), store }));
        } else if (change == QLatin1String("its stamp removed")) {
            QVERIFY(QFile::remove(store + QStringLiteral("-stamp")));
        } else if (change == QLatin1String("switched out of its log mode by an SQLite tool")) {
            QVERIFY(tool(store, QStringLiteral("PRAGMA journal_mode=DELETE")));
        } else if (change == QLatin1String("a compacted copy put in its place")) {
            const QString copy = home.path() + QStringLiteral("/compact.sqlite");
            QVERIFY(tool(store, QStringLiteral("VACUUM INTO '%1'").arg(copy)));
            for (const char *side : { "-wal", "-shm" })
                QFile::remove(store + QLatin1String(side));
            QVERIFY(run(QStringLiteral("mv"), { copy, store }));
        } else if (change == QLatin1String("an earlier version's store at its old place")) {
            // As an earlier version's quit leaves it: its log in the file, no stamp.
            QVERIFY(tool(store, QStringLiteral("SELECT count(*) FROM sqlite_master")));
            QString old;
            {
                UseDataRoot use(root);
                old = PersistenceController::oldStoreURL();
            }
            QVERIFY(QDir().mkpath(QFileInfo(old).path()));
            QVERIFY(QFile::rename(store, old));
            QVERIFY(QFile::remove(store + QStringLiteral("-stamp")));
        }

        const FixedClock clock(QDateTime(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc()));
        RecordingFailureHandler failures;
        LogCapture log;
        {
            UseDataRoot use(root);
            try {
                PersistenceController open(kTestAppGroup, false);
                QCOMPARE(open.storePath(), store);
                open.setClock(clock);
                // As the composition root asks for it while the preference says so.
                QSignalSpy rebuilt(&open, &PersistenceController::streakDaysSynced);
                open.rebuildStreakDays();
                QVERIFY(rebuilt.wait(Deadline::ms(60000)));
                // What home reads, through the store's own connection.
                ManagedObjectContext &context = open.viewContext();
                QCOMPARE(int(context.count(StreaksDayEnity::fetchRequest())), 70);
                QCOMPARE(int(context.count(FoodEntity::fetchRequest())), 70);
                if (save)
                    expected += addFoods(open, QStringLiteral("After"), 1, 100, true);
            } catch (const StoreFailed &failed) {
                QFAIL(qPrintable(failed.message));
            }
        }
        QVERIFY2(failures.messages().isEmpty(), qPrintable(failures.messages().join('\n')));
        QVERIFY2(log.lines().filter(QStringLiteral("while the app was running")).isEmpty(),
            qPrintable(log.lines().join('\n')));
        for (const char *side : { "-wal", "-shm" })
            QVERIFY2(!QFileInfo::exists(store + QLatin1String(side)), side);
        const StoreFileContents left = StoreFileContents::read(store, false);
        QCOMPARE(left.integrity, QStringLiteral("ok"));
        QCOMPARE(left.streakDays, 70);
        expected.sort();
        QCOMPARE(left.foods, expected);
        checkTwoStarts(root, expected, false);
    }

    // Run in a child process only (see runAndKill, which starts this executable again:
    // QCoreApplication::applicationFilePath()).
    void saveFoodsAndDie()
    {
        const QStringList order = qEnvironmentVariable("BRIVO_TRAVEL_WRITER").split(QLatin1Char(':'));
        if (order.size() < 3)
            QSKIP("only run as a child of the other tests");
        writeFoodsThenDie(order);
    }
};

QTEST_GUILESS_MAIN(TestStoreTravels)
#include "tst_storetravels.moc"
