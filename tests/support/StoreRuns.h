#pragma once

// Runs of the app's store on a real data root, as a user's runs leave it: runs that quit,
// runs killed right after their saves (the test executable started again as the writer,
// which then calls writeFoodsThenDie), starts that report what they told the user and
// what they left, and the tools to put a backup or a stamp back. Header-only; included by
// the store's travel tests.

#include "Deadline.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "platform/Sandbox.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>

#include <unistd.h>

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

inline QString storeIn(const QString &root)
{
    return root + QStringLiteral("/AppGroup/") + kTestAppGroup + QStringLiteral("/Model.sqlite");
}

inline QString nameOf(const QString &prefix, int i)
{
    return QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
}

// Foods named prefix 1 to count, each with a tip of tipBytes (many of them fill many
// pages), saved through the app's store in one save or one save each.
inline QStringList addFoods(
    PersistenceController &store, const QString &prefix, int count, int tipBytes, bool each)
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
inline QStringList runAndQuit(const QString &root, const QString &prefix, int count, int tipBytes)
{
    UseDataRoot use(root);
    PersistenceController store(kTestAppGroup, false);
    return addFoods(store, prefix, count, tipBytes, false);
}

// What a writer run (a run of the store in a process of its own) is asked to do besides
// saving prefix 1 to count, each with a tip of tipBytes, one save at a time.
struct WriterOrder
{
    QString prefix;
    int count = 0;
    int tipBytes = 0;
    // The foods are written as versions before the stamp wrote them, on a plain connection
    // in write-ahead-log mode.
    bool asEarlierVersion = false;
    // Ends as the app quits (the store closed) instead of being killed after the last save.
    bool quit = false;
    // After that many saves (0: right after the open) the writer waits until the caller's
    // atPause has run.
    int pauseAfter = -1;
    // After each of these numbers of saves, the writer copies the store's log and its index
    // into hotCopies as "wal-<n>" and "shm-<n>", as a backup taken while the app runs does.
    QList<int> hotCopiesAfter;
    QString hotCopies;
};

// What a writer run did: the foods whose save returned, how it ended, and the store's own
// diagnostic when it refused a save (it then ends as the app does after its window).
struct WriterRun
{
    QStringList saved;
    bool killed = false;
    bool quit = false;
    QString refused;
};

inline WriterRun runWriter(
    const QString &root, const WriterOrder &order, const std::function<void()> &atPause = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
    env.insert(QStringLiteral("BRIVO_TRAVEL_WRITER"),
        QStringLiteral("%1:%2:%3").arg(order.prefix).arg(order.count).arg(order.tipBytes)
            + (order.asEarlierVersion ? QStringLiteral(":earlier") : QString()));
    if (order.quit)
        env.insert(QStringLiteral("BRIVO_TRAVEL_END"), QStringLiteral("quit"));
    if (order.pauseAfter >= 0)
        env.insert(QStringLiteral("BRIVO_TRAVEL_PAUSE"), QString::number(order.pauseAfter));
    if (!order.hotCopiesAfter.isEmpty()) {
        QStringList after;
        for (const int n : order.hotCopiesAfter)
            after.append(QString::number(n));
        env.insert(QStringLiteral("BRIVO_TRAVEL_HOT"),
            order.hotCopies + QLatin1Char(':') + after.join(QLatin1Char(',')));
    }
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("saveFoodsAndDie") });
    QByteArray out;
    if (order.pauseAfter >= 0) {
        while (!out.contains("paused\n") && child.state() != QProcess::NotRunning
            && child.waitForReadyRead(Deadline::ms(120000)))
            out += child.readAllStandardOutput();
        if (out.contains("paused\n")) {
            if (atPause)
                atPause();
            child.write("go\n");
            child.waitForBytesWritten();
        }
    }
    if (!child.waitForFinished(120000))
        child.kill();
    child.waitForFinished();
    out += child.readAllStandardOutput();
    WriterRun result;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("saved "))
            result.saved.append(QString::fromUtf8(line.mid(6)));
        else if (line.startsWith("refused "))
            result.refused = QString::fromUtf8(line.mid(8));
    }
    result.killed = child.exitStatus() == QProcess::CrashExit;
    result.quit = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return result;
}

// A run of the store on root, in a process of its own, that saves foods one save at a
// time and is killed after the last: its log holds them. Gives the foods whose save
// returned before the kill. asEarlierVersion: the foods are written as versions before
// the stamp wrote them, on a plain connection in write-ahead-log mode.
inline QStringList runAndKill(
    const QString &root, const QString &prefix, int count, int tipBytes, bool asEarlierVersion = false)
{
    const WriterRun run = runWriter(root, { prefix, count, tipBytes, asEarlierVersion });
    return run.killed ? run.saved : QStringList();
}

inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(Deadline::ms(120000)) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// SQLite's checksum of a log's words (big-endian, as the log's magic below says), going on
// from sums.
inline void logChecksum(const QByteArray &bytes, quint32 sums[2])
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

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A log SQLite takes as valid, of one commit that puts page over the file's page number,
// the file then counting pages pages. Nothing in it names the file's first page.
inline QByteArray logWritingPage(quint32 number, const QByteArray &page, quint32 pages)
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

// The file the store on root is, links resolved: where SQLite keeps its log.
inline QString fileOf(const QString &root)
{
    const QString resolved = QFileInfo(storeIn(root)).canonicalFilePath();
    return resolved.isEmpty() ? storeIn(root) : resolved;
}

// The logs set aside beside the file of the store on root.
inline QStringList setAsideBeside(const QString &root)
{
    const QFileInfo file(fileOf(root));
    return QDir(file.path())
        .entryList({ file.fileName() + QStringLiteral("-wal.replaced-*") }, QDir::Files, QDir::Name);
}

inline Start startOn(const QString &root)
{
    Start start;
    {
        UseDataRoot use(root);
        PersistenceController store(kTestAppGroup, false);
        start.notice = store.logNotice();
    }
    const QString store = fileOf(root);
    start.logLeft = QFile::exists(store + QStringLiteral("-wal"));
    start.contents = StoreFileContents::read(store, false);
    start.setAside = setAsideBeside(root);
    return start;
}

// Two starts of the store on root, each leaving the file whole with exactly expected; a
// log set aside (setAside) is kept once and said once, at the first, as is the meal named
// (one recorded as being saved beside the store, its row never written); the stamp is the
// app's own again, whatever was in its place, and no copy of the file is left.
inline void checkTwoStarts(
    const QString &root, const QStringList &expected, bool setAside, const QString &named = {})
{
    for (int start = 1; start <= 2; ++start) {
        const Start seen = startOn(root);
        QCOMPARE(seen.contents.integrity, QStringLiteral("ok"));
        QCOMPARE(seen.contents.foods, expected);
        QVERIFY(!seen.logLeft);
        QCOMPARE(seen.setAside.size(), setAside ? 1 : 0);
        const QString folder = QFileInfo(fileOf(root)).path();
        if (start == 1 && setAside) {
            const QString kept = QDir::toNativeSeparators(folder + QLatin1Char('/') + seen.setAside.value(0));
            QVERIFY2(seen.notice.split(QLatin1Char('\n')).contains(kept), qPrintable(seen.notice));
        }
        if (start == 1 && !named.isEmpty())
            QVERIFY2(seen.notice.contains(QStringLiteral("“%1”").arg(named)), qPrintable(seen.notice));
        if (start == 2 || (!setAside && named.isEmpty()))
            QVERIFY2(seen.notice.isEmpty(), qPrintable(seen.notice));
        QVERIFY(!QFileInfo::exists(storeIn(root) + QStringLiteral("-saving")));
        QVERIFY(QFileInfo(fileOf(root) + QStringLiteral("-stamp")).isFile());
    }
    QVERIFY(!QFileInfo::exists(fileOf(root) + QStringLiteral("-before-log")));
}

// Says of the stamp at path that it is in state (and, with file, that it describes that
// file as the stamp at file's path does), as the app would have left it then.
inline bool restamp(const QString &path, const QByteArray &state, const QString &file = {})
{
    // "brivo-stamp 4", the state, the file's size, header and time, the log's generation,
    // how far into it the file went, and where the file was.
    QList<QByteArray> fields = fileBytes(path).trimmed().split(' ');
    if (fields.size() != 10)
        return false;
    fields[2] = state;
    if (!file.isEmpty()) {
        const QList<QByteArray> described = fileBytes(file + QStringLiteral("-stamp")).trimmed().split(' ');
        if (described.size() != 10)
            return false;
        for (const int field : { 3, 4, 6, 9 })
            fields[field] = described.at(field);
    }
    return writeFileBytes(path, fields.join(' ') + '\n');
}

inline bool symlinkTo(const QString &target, const QString &link)
{
    return QDir().mkpath(QFileInfo(link).path()) && QDir().mkpath(QFileInfo(target).path())
        && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// The writer of runWriter, in the child: order is "prefix:count:tipBytes" (":earlier" as
// an earlier version wrote, or "rebuild:0:0" for a rebuild of the streak days), the rest of
// the order in BRIVO_TRAVEL_END, BRIVO_TRAVEL_PAUSE and BRIVO_TRAVEL_HOT. Saves foods one
// at a time, says each once its save returned, and is killed without closing the store
// (or closes it, as the app quits). A save the store refuses is said, and the writer ends
// as the app does once its window is dismissed.
inline void writeFoodsThenDie(const QStringList &order)
{
    const int pauseAfter = qEnvironmentVariableIsSet("BRIVO_TRAVEL_PAUSE")
        ? qEnvironmentVariableIntValue("BRIVO_TRAVEL_PAUSE")
        : -1;
    const QStringList hot = qEnvironmentVariable("BRIVO_TRAVEL_HOT").split(QLatin1Char(':'));
    QList<int> hotAfter;
    if (hot.size() == 2)
        for (const QString &n : hot.at(1).split(QLatin1Char(',')))
            hotAfter.append(n.toInt());
    const QString storePath = storeIn(qEnvironmentVariable("BRIVO_DATA_ROOT"));
    const auto between = [&](int saved) {
        if (saved == pauseAfter) {
            std::printf("paused\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                ::_exit(3);
        }
        if (hotAfter.contains(saved)) {
            for (const char *side : { "wal", "shm" })
                QFile::copy(storePath + QLatin1Char('-') + QLatin1String(side),
                    hot.at(0) + QLatin1Char('/') + QLatin1String(side) + QLatin1Char('-')
                        + QString::number(saved));
        }
    };
    PersistenceController::setLoadFailureHandler(
        [](PersistenceController::Failure, const QString &message, const QString &) {
            std::printf(
                "refused %s\n", qPrintable(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            std::fflush(stdout);
        });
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
        if (rebuilt.wait(Deadline::ms(60000)))
            std::printf("rebuilt %d\n", rebuilt.constFirst().constFirst().toInt());
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    }
    ManagedObjectContext &context = store.viewContext();
    between(0);
    for (int i = 1; i <= order.at(1).toInt(); ++i) {
        auto food = context.insertNew<FoodEntity>();
        food->id = QUuid::createUuid();
        food->date = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC).addDays(i);
        food->name = nameOf(order.at(0), i);
        food->tip1 = QString(order.at(2).toInt(), QLatin1Char('y'));
        try {
            context.save();
        } catch (const StoreError &error) {
            std::printf("failed %s\n", qPrintable(error.localizedDescription()));
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
        std::printf("saved %s\n", qPrintable(nameOf(order.at(0), i)));
        std::fflush(stdout);
        between(i);
    }
    if (qEnvironmentVariable("BRIVO_TRAVEL_END") == QLatin1String("quit"))
        return;
    ::kill(::getpid(), SIGKILL);
}
