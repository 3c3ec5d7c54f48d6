#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "platform/Sandbox.h"
#include "store/Entities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long kTmpfsMagic = 0x01021994;

// Points the app's data root at path while it lives.
class UseDataRoot
{
public:
    explicit UseDataRoot(const QString &path)
        : m_previous(qgetenv("BRIVO_DATA_ROOT"))
    {
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(path));
    }
    ~UseDataRoot() { qputenv("BRIVO_DATA_ROOT", m_previous); }

private:
    QByteArray m_previous;
};

QString storeIn(const QString &root)
{
    return root + QStringLiteral("/AppGroup/") + kTestAppGroup + QStringLiteral("/Model.sqlite");
}

QString nameOf(const QString &prefix, int i)
{
    return QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
}

// Foods named prefix 1 to count, each with a tip of tipBytes (many of them fill many
// pages), saved through the app's store in one save or one save each.
QStringList addFoods(PersistenceController &store, const QString &prefix, int count, int tipBytes, bool each)
{
    QStringList names;
    ManagedObjectContext &context = store.viewContext();
    for (int i = 1; i <= count; ++i) {
        auto food = context.insertNew<FoodEntity>();
        food->id = QUuid::createUuid();
        food->date = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).addDays(i);
        food->name = nameOf(prefix, i);
        food->tip1 = QString(tipBytes, QLatin1Char('x'));
        if (each)
            context.save();
        names.append(nameOf(prefix, i));
    }
    context.save();
    return names;
}

// A run of the store on root that saves foods and closes as the app quits.
QStringList runAndQuit(const QString &root, const QString &prefix, int count, int tipBytes)
{
    UseDataRoot use(root);
    PersistenceController store(kTestAppGroup, false);
    return addFoods(store, prefix, count, tipBytes, false);
}

// A run of the store on root, in a process of its own, that saves foods one save at a
// time and is killed after the last: its log holds them. Gives the foods whose save
// returned before the kill. asEarlierVersion: the foods are written as versions before
// the stamp wrote them, on a plain connection in write-ahead-log mode.
QStringList runAndKill(
    const QString &root, const QString &prefix, int count, int tipBytes, bool asEarlierVersion = false)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
    env.insert(QStringLiteral("BRIVO_TRAVEL_WRITER"),
        QStringLiteral("%1:%2:%3").arg(prefix).arg(count).arg(tipBytes)
            + (asEarlierVersion ? QStringLiteral(":earlier") : QString()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("saveFoodsAndDie") });
    if (!child.waitForFinished(120000))
        child.kill();
    child.waitForFinished();
    QStringList saved;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("saved "))
            saved.append(QString::fromUtf8(line.mid(6)));
    if (child.exitStatus() != QProcess::CrashExit)
        return {};
    return saved;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// SQLite's checksum of a log's words (big-endian, as the log's magic below says), going on
// from sums.
void logChecksum(const QByteArray &bytes, quint32 sums[2])
{
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        const auto word = [&](qsizetype at) {
            return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16)
                | (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
        };
        sums[0] += word(i) + sums[1];
        sums[1] += word(i + 4) + sums[0];
    }
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A log SQLite takes as valid, of one commit that puts page over the file's page number,
// the file then counting pages pages. Nothing in it names the file's first page.
QByteArray logWritingPage(quint32 number, const QByteArray &page, quint32 pages)
{
    QByteArray header = bigEndian(0x377f0683) + bigEndian(3007000) + bigEndian(quint32(page.size()))
        + bigEndian(0) + bigEndian(0x12345678) + bigEndian(0x9abcdef0);
    quint32 sums[2] = { 0, 0 };
    logChecksum(header, sums);
    header += bigEndian(sums[0]) + bigEndian(sums[1]);
    const QByteArray frameStart = bigEndian(number) + bigEndian(pages);
    logChecksum(frameStart + page, sums);
    return header + frameStart + header.mid(16, 8) + bigEndian(sums[0]) + bigEndian(sums[1]) + page;
}

// What a start of the store on root left: what it told the user, the file alone after its
// quit, and the logs set aside beside it.
struct Start
{
    QString notice;
    StoreFileContents contents;
    QStringList setAside;
    bool logLeft = true;
};

Start startOn(const QString &root)
{
    Start start;
    {
        UseDataRoot use(root);
        PersistenceController store(kTestAppGroup, false);
        start.notice = store.logNotice();
    }
    const QString store = storeIn(root);
    start.logLeft = QFile::exists(store + QStringLiteral("-wal"));
    start.contents = StoreFileContents::read(store, false);
    start.setAside
        = QDir(QFileInfo(store).path()).entryList({ QStringLiteral("Model.sqlite-wal.replaced-*") });
    return start;
}

// Two starts of the store on root, each leaving the file whole with exactly expected; a
// log set aside (setAside) is kept once and said once, at the first; the stamp is the
// app's own again, whatever was in its place, and no copy of the file is left.
void checkTwoStarts(const QString &root, const QStringList &expected, bool setAside)
{
    const QString folder = QFileInfo(storeIn(root)).path();
    for (int start = 1; start <= 2; ++start) {
        const Start seen = startOn(root);
        QCOMPARE(seen.contents.integrity, QStringLiteral("ok"));
        QCOMPARE(seen.contents.foods, expected);
        QVERIFY(!seen.logLeft);
        QCOMPARE(seen.setAside.size(), setAside ? 1 : 0);
        if (start == 1 && setAside) {
            const QString kept = QDir::toNativeSeparators(folder + QLatin1Char('/') + seen.setAside.value(0));
            QVERIFY2(seen.notice.split(QLatin1Char('\n')).contains(kept), qPrintable(seen.notice));
        } else {
            QVERIFY2(seen.notice.isEmpty(), qPrintable(seen.notice));
        }
        QVERIFY(QFileInfo(storeIn(root) + QStringLiteral("-stamp")).isFile());
    }
    QVERIFY(!QFileInfo::exists(storeIn(root) + QStringLiteral("-before-log")));
}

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
    }
    void storeTravelsWithItsLog()
    {
        QFETCH(QString, journey);
        QFETCH(bool, middleRun);
        QFETCH(bool, largeRun);
        QFETCH(bool, restored);

        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        const QStringList backupFoods = runAndQuit(root, QStringLiteral("Backup"), 3, 100);
        // The whole folder, at a clean close.
        const QString backup = home.path() + QStringLiteral("/backup");
        QVERIFY(run(QStringLiteral("cp"), { QStringLiteral("-a"), root, backup }));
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
        const QString stamp = store + QStringLiteral("-stamp");
        QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);
        // A large run copied its log into the file and started it anew before the kill.
        QCOMPARE(QFileInfo(store).size() > sizeBeforeKill + 2 * 1024 * 1024, largeRun);

        QString next = root;
        std::optional<QTemporaryDir> elsewhere;
        const auto putFileBack = [&] {
            QVERIFY(run(QStringLiteral("cp"), { storeIn(backup), store })); // in place, as cp writes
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
        } else if (journey.startsWith(QLatin1String("file, "))) {
            putFileBack();
        }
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
            for (const char *suffix : { "", "-wal", "-shm" })
                QVERIFY(QFile::rename(store + QLatin1String(suffix), old + QLatin1String(suffix)));
            QVERIFY(QFile::remove(stamp));
        } else if (journey == QLatin1String("mid-copy")) {
            // What the stamp says when the run ends while copying its log into the file: the
            // file is then complete only with the log.
            QList<QByteArray> fields = fileBytes(stamp).trimmed().split(' ');
            QCOMPARE(fields.size(), 6);
            fields[2] = "checkpointing";
            fields[3] = QByteArray::number(fields.at(3).toLongLong() - 4096);
            QVERIFY(writeFileBytes(stamp, fields.join(' ') + '\n'));
        }

        QStringList expected = backupFoods;
        if (!restored)
            expected += middleFoods + laterFoods;
        expected.sort();
        checkTwoStarts(next, expected, restored);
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

    // A log nothing vouches for (no stamp, nothing in it about the file's first page) that
    // the store does not read whole through is not kept: the file is as it was before the
    // log was read (its copy put back), the log is set aside and the user told where.
    void logThatDamagesTheStoreIsSetAside()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Kept"), 3, 100);
        const QString store = storeIn(root);
        QVERIFY(QFile::remove(store + QStringLiteral("-stamp")));
        const QByteArray before = fileBytes(store);
        // The page of the foods' table, written as no table page looks.
        int foodsPage = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
            db.setDatabaseName(store);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(
                query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'FoodEntity'")));
            QVERIFY(query.next());
            foodsPage = query.value(0).toInt();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        QVERIFY(foodsPage > 1);
        QVERIFY(!QFile::exists(store + QStringLiteral("-wal")));
        QVERIFY(writeFileBytes(store + QStringLiteral("-wal"),
            logWritingPage(quint32(foodsPage), QByteArray(4096, char(0x7f)), quint32(before.size() / 4096))));

        checkTwoStarts(root, expected, true);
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
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(child.readAllStandardOutput().contains("rebuilt 200\n"), "the rebuild did not finish");
        QVERIFY(QFileInfo(storeIn(root) + QStringLiteral("-wal")).size() > 0);

        const Start seen = startOn(root);
        QCOMPARE(seen.contents.integrity, QStringLiteral("ok"));
        QCOMPARE(seen.contents.streakDays, 200);
        QVERIFY(seen.setAside.isEmpty());
        QVERIFY2(seen.notice.isEmpty(), qPrintable(seen.notice));
    }

    // A stamp that cannot be written (something put in its place while the app runs) is
    // said once, however often the store stamps; the next start clears its place and
    // stamps again.
    void stampThatCannotBeWrittenIsSaidOnce()
    {
        QTemporaryDir home;
        UseDataRoot use(home.path());
        const QString stamp = storeIn(home.path()) + QStringLiteral("-stamp");
        LogCapture log;
        {
            PersistenceController store(kTestAppGroup, false);
            QVERIFY(QFile::remove(stamp));
            QVERIFY(QDir().mkpath(stamp + QStringLiteral("/inside")));
            // Enough saves for the log to be copied in and started anew more than once.
            addFoods(store, QStringLiteral("Many"), 300, 16000, true);
        }
        QStringList said;
        for (const QString &line : log.lines())
            if (line.contains(QStringLiteral("cannot be written")))
                said.append(line);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.constFirst().contains(stamp), qPrintable(said.constFirst()));
        QVERIFY(QFileInfo(stamp).isDir());

        {
            PersistenceController store(kTestAppGroup, false);
        }
        QVERIFY(QFileInfo(stamp).isFile());
        QCOMPARE(QDir(QFileInfo(stamp).path())
                     .entryList({ QStringLiteral("Model.sqlite-stamp.unusable-*") })
                     .size(),
            1);
    }

    // Run in a child process only (see runAndKill): saves foods one at a time, says each
    // once its save returned, and is killed without closing the store.
    void saveFoodsAndDie()
    {
        const QStringList order = qEnvironmentVariable("BRIVO_TRAVEL_WRITER").split(QLatin1Char(':'));
        if (order.size() < 3)
            QSKIP("only run as a child of storeTravelsWithItsLog");
        if (order.size() == 4) {
            // As an earlier version: a plain connection in write-ahead-log mode, no stamp.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(storeIn(qEnvironmentVariable("BRIVO_DATA_ROOT")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous=FULL")));
            for (int i = 1; i <= order.at(1).toInt(); ++i) {
                QVERIFY(query.prepare(
                    QStringLiteral("INSERT INTO FoodEntity (id, date, name, tip1) VALUES (?, ?, ?, ?)")));
                query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
                query.addBindValue(
                    QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC).addDays(i).toMSecsSinceEpoch());
                query.addBindValue(nameOf(order.at(0), i));
                query.addBindValue(QString(order.at(2).toInt(), QLatin1Char('y')));
                QVERIFY(query.exec());
                std::printf("saved %s\n", qPrintable(nameOf(order.at(0), i)));
                std::fflush(stdout);
            }
            ::kill(::getpid(), SIGKILL);
        }
        PersistenceController store(kTestAppGroup, false);
        if (order.at(0) == QLatin1String("rebuild")) {
            QSignalSpy rebuilt(&store, &PersistenceController::streakDaysSynced);
            store.rebuildStreakDays();
            if (rebuilt.wait(60000))
                std::printf("rebuilt %d\n", rebuilt.constFirst().constFirst().toInt());
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
        ManagedObjectContext &context = store.viewContext();
        for (int i = 1; i <= order.at(1).toInt(); ++i) {
            auto food = context.insertNew<FoodEntity>();
            food->id = QUuid::createUuid();
            food->date = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC).addDays(i);
            food->name = nameOf(order.at(0), i);
            food->tip1 = QString(order.at(2).toInt(), QLatin1Char('y'));
            context.save();
            std::printf("saved %s\n", qPrintable(nameOf(order.at(0), i)));
            std::fflush(stdout);
        }
        ::kill(::getpid(), SIGKILL);
    }
};

QTEST_GUILESS_MAIN(TestStoreTravels)
#include "tst_storetravels.moc"
