/*
 * Opens stores on disk and in memory and checks what they leave in files, tables, the log and the
 * change signals. Tests that work on the store file declare a ScopedDataRoot first, so it outlives
 * the stores opened after it. Where the file is then renamed, inspected or reopened, the
 * ScopedStore sits in an inner block, because leaving that block closes it. A LogCapture that has
 * to see the opening messages is made before the store. The read-only test runs this same
 * executable as a child process, since a refused open ends the process.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "GoldenLines.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <unistd.h>

// Placement and schema of the store file, the move of a store left by earlier versions,
// the streak rebuild, change notifications and the wipe.
class TestPersistenceController : public QObject
{
    Q_OBJECT

    static QString sharedPath()
    {
        // Worked out afresh on each call from the current data root, so a test needs its
        // ScopedDataRoot in place before asking for it.
        return Sandbox::appGroupContainer(kTestAppGroup) + QStringLiteral("/Model.sqlite");
    }

    // Narrows a captured log to the lines about placing and moving the store, in the order
    // written, so tests can compare whole lists without other messages disturbing them. A line is
    // known by its leading mark alone: a step logged with a new mark has to be added to the list
    // below, or it is silently dropped here.
    static QStringList storeLines(const QStringList &lines)
    {
        static const QStringList marks { "➡️", "🎅🏻", "🏪", "✈️", "🚮", "❌" };
        QStringList result;
        for (const QString &line : lines) {
            for (const QString &mark : marks) {
                if (line.startsWith(mark)) {
                    result.append(line);
                    // One match is enough; the line must go into the result once.
                    break;
                }
            }
        }
        return result;
    }

private slots:
    void freshInstallLivesInTheAppGroup()
    {
        ScopedDataRoot root;
        LogCapture log;
        ScopedStore store(false);
        QCOMPARE(store.controller().storePath(), sharedPath());
        QVERIFY(QFile::exists(sharedPath()));
        QVERIFY(!QFile::exists(PersistenceController::oldStoreURL()));
        // A fresh install still enters the migration step but finds no old file, so these two
        // lines are the whole list: nothing moved, nothing deleted.
        QCOMPARE(storeLines(log.lines()),
            QStringList({ "➡️ went into migrate stores", "🎅🏻 old store no longer exists" }));
        // The file carries its schema version in its own header, in SQLite's user_version field,
        // and a new file must start at the current one.
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA user_version")).toInt(),
            PersistenceController::schemaVersion);
        // In this mode commits go first to a -wal file beside the database, which is why other
        // tests here also deal with -wal and -shm files.
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // FULL (2): a commit is on disk before it returns, so a power loss keeps it.
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
        // The mask keeps just the read bits of group and others; comparing with an empty set means
        // neither may be on, whatever the owner's bits are.
        QCOMPARE(QFileInfo(sharedPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
            QFile::Permissions());
        QCOMPARE(store.controller().datebaseName(), QStringLiteral("Model.sqlite"));
        QCOMPARE(store.controller().appGroup(), kTestAppGroup);
    }

    // A new store gets exactly the tables, columns, defaults and indexes earlier versions
    // made, so stores and the widget's reads stay compatible.
    void freshSchemaIsTheKnownOne()
    {
        ScopedDataRoot root;
        ScopedStore store(false);
        QSqlQuery query(store.database());
        // Sorting by name makes the list independent of the order in which tables and indexes were
        // created. SQLite stores NULL as the sql of indexes it makes by itself, and such a row
        // would come out as an empty line.
        QVERIFY(query.exec(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")));
        QStringList made;
        while (query.next())
            made.append(query.value(0).toString());
        // An empty result means the same lines in the same order; otherwise it is the message
        // whose form goldenMismatchNamesItsFileAndLine pins down.
        const QString mismatch
            = GoldenLines::mismatch(testDataPath(QStringLiteral("store/schema.sql")), made);
        // Whole, a line at a time: Qt Test cuts a failure's own message short.
        if (!mismatch.isEmpty()) {
            for (const QString &line : mismatch.split(QLatin1Char('\n')))
                qWarning().noquote() << line;
        }
        QVERIFY2(mismatch.isEmpty(),
            qPrintable(mismatch
                + QStringLiteral(
                    "\nA new store version: move the .actual file over the golden one. Otherwise a "
                    "table or column changed without a new version, which every existing store "
                    "would meet (BRIVO_COLUMN_ADDED_IN, schemaVersion).")));
    }

    // What that failure says: the golden file, the .actual file written beside it, and each
    // line that differs, from where it differs however long the line: a column changed at
    // the end of a long table, one in its middle, a line more or fewer, a table added among
    // the others (only its line, not every line after it). Short enough that Qt Test, which
    // cuts a failure's message at about a thousand characters, prints it whole. Nothing,
    // and no file, when they are the same.
    void goldenMismatchNamesItsFileAndLine_data()
    {
        QTest::addColumn<QStringList>("golden");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("said"); // besides the files, in order; none for the same
        const QString table = QStringLiteral("CREATE TABLE \"FoodEntity\" (%1)");
        QStringList columns;
        // Forty columns, column0 to column39, make one line of 696 characters, long enough that a
        // message quoting it whole from both sides would be cut.
        for (int i = 0; i < 40; ++i)
            columns.append(QStringLiteral("\"column%1\" TEXT").arg(i));
        const QString wide = table.arg(columns.join(QStringLiteral(", ")));
        // A copy, so that changing one entry leaves the columns used for the other tables as they
        // are.
        QStringList retyped = columns;
        retyped[20] = QStringLiteral("\"column20\" INTEGER NOT NULL DEFAULT 0");
        const QString middle = table.arg(retyped.join(QStringLiteral(", ")));
        const QString wider = table.arg(
            (QStringList(columns) << QStringLiteral("\"added\" INTEGER")).join(QStringLiteral(", ")));
        const QString index = QStringLiteral("CREATE INDEX \"FoodEntity_id\" ON \"FoodEntity\" (\"id\")");
        const QString other = QStringLiteral("CREATE TABLE \"OtherEntity\" (\"pk\" INTEGER PRIMARY KEY)");
        QTest::newRow("same") << QStringList { wide, index } << QStringList { wide, index } << QStringList {};
        // The opening up to the bracket is 27 characters, the forty columns take 590 and their 39
        // separators 78, so 695 characters agree. The 696th is the closing bracket on one side and
        // a comma on the other. The same index line stands before and after the table, so the line
        // number given must be 2.
        QTest::newRow("a long line differs at its end")
            << QStringList { index, wide, index } << QStringList { index, wider, index }
            << QStringList {
                   "line 2 of the golden file, line 2 made (CREATE TABLE \"FoodEntity\" …), differ at "
                   "character 696:",
                   "  golden: …\"column39\" TEXT)", "  made:   …\"column39\" TEXT, \"added\" INTEGER)"
               };
        QTest::newRow("a long line differs in its middle")
            << QStringList { wide, index } << QStringList { middle, index }
            << QStringList {
                   "line 1 of the golden file, line 1 made (CREATE TABLE \"FoodEntity\" …), differ at "
                   "character 369:",
                   "  golden: …\"column20\" TEXT, \"column21\" TEXT",
                   "  made:   …\"column20\" INTEGER NOT NULL DEFAULT 0, \"column21\" TEXT"
               };
        QTest::newRow("a line more made")
            << QStringList { wide } << QStringList { wide, index }
            << QStringList { "line 2 made is not in the golden file:", "  made:   " + index };
        QTest::newRow("a line fewer made")
            << QStringList { wide, index } << QStringList { wide }
            << QStringList { "line 2 of the golden file is not made:", "  golden: " + index };
        // The extra table pushes the two lines after it down by one. They must be matched up
        // again, not reported as changed, so a single line is named.
        QTest::newRow("a table more, among the others")
            << QStringList { index, wide, index } << QStringList { index, other, wide, index }
            << QStringList { "line 2 made is not in the golden file:", "  made:   " + other };
    }
    void goldenMismatchNamesItsFileAndLine()
    {
        QFETCH(QStringList, golden);
        QFETCH(QStringList, made);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schema.sql"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(golden.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.close();

        const QString mismatch = GoldenLines::mismatch(path, made);
        // The .actual file must exist exactly when something differs; a match may not leave one
        // behind.
        QCOMPARE(QFileInfo::exists(path + QStringLiteral(".actual")), !said.isEmpty());
        if (said.isEmpty()) {
            QCOMPARE(mismatch, QString());
            return;
        }
        QVERIFY2(mismatch.size() < 900, qPrintable(mismatch));
        QStringList lines = mismatch.split(QLatin1Char('\n'));
        // Taking the heading off leaves lines with the same indexes as said. The single arg() call
        // fills both places marked %1 with the path.
        QCOMPARE(lines.takeFirst(),
            QStringLiteral("%1 is not what this build makes; what it makes is in %1.actual.").arg(path));
        QCOMPARE(lines.size(), said.size());
        // Only the beginnings are compared, so the message may quote more of a long line or cut it
        // off after the expected part.
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(said.at(i)), qPrintable(mismatch));
        QFile actual(path + QStringLiteral(".actual"));
        QVERIFY(actual.open(QIODevice::ReadOnly | QIODevice::Text));
        // The written file has to be usable as the new golden file unchanged, so its content is
        // checked whole, with the final newline.
        QCOMPARE(QString::fromUtf8(actual.readAll()), made.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void oldStoreMovesIntoTheAppGroup()
    {
        ScopedDataRoot root;
        const Food food = sampleFood();
        {
            // The block closes this store before the file is renamed, so the food is in the main
            // file and not in a log that is removed below.
            ScopedStore store(false);
            FoodActionsCoreData::addFood(store, food);
        }
        // An install from before the app group: the only store is in application support.
        QVERIFY(QFile::rename(sharedPath(), PersistenceController::oldStoreURL()));
        for (const char *suffix : { "-wal", "-shm" })
            QFile::remove(sharedPath() + QLatin1String(suffix));

        {
            LogCapture log;
            ScopedStore store(false);
            // The order matters: the old store may be deleted only after its content has reached
            // the shared place.
            QCOMPARE(storeLines(log.lines()),
                QStringList({ "➡️ went into migrate stores", "🏪 old store is stil there",
                    "✈️ migrated to shared store from old store", "🚮 deleted old store" }));
            QCOMPARE(store.controller().storePath(), sharedPath());
            QVERIFY(!QFile::exists(PersistenceController::oldStoreURL()));
            // The working copy under this name must be gone too once the move has finished.
            QVERIFY(!QFile::exists(sharedPath() + QStringLiteral(".migrating")));
            // The moved store is the one in use and still holds the food.
            const auto row = FoodActionsCoreData::fetchFoodEntity(store, food.id);
            QVERIFY(row);
            QCOMPARE(row->name, food.name);
            // A second food, written after the move, lets the next opening show that both old and
            // new rows are kept.
            FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("after the move")));
        }
        {
            // A second opening must find nothing to move. Two rows, one from before the move and
            // one from after it, show that the shared file was not replaced again.
            LogCapture log;
            ScopedStore store(false);
            QCOMPARE(storeLines(log.lines()),
                QStringList({ "➡️ went into migrate stores", "🎅🏻 old store no longer exists" }));
            QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 2);
        }
    }

    void inMemoryStoreLeavesNoFile()
    {
        ScopedDataRoot root;
        LogCapture log;
        ScopedStore store(true);
        QCOMPARE(store.controller().storePath(), QStringLiteral(":memory:"));
        // An in-memory store skips the migration step entirely, so not even its first line is
        // logged.
        QVERIFY(storeLines(log.lines()).isEmpty());
        QVERIFY(!QFile::exists(sharedPath()));
        FoodActionsCoreData::addFood(store, sampleFood());
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 1);
    }

    void streakDaysAreRebuiltWhenAsked()
    {
        ScopedDataRoot root;
        const QTimeZone zone(QByteArrayLiteral("UTC"));
        const FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(18, 0), zone), zone);
        // Counts days back from the clock's today: at(1, 8) is 13 December 08:00, and the negative
        // at(-2, 12) is 16 December 12:00, in the future.
        const auto at = [&](int daysBack, int hour) {
            return QDateTime(QDate(2026, 12, 14).addDays(-daysBack), QTime(hour, 0), zone);
        };
        {
            ScopedStore store(false, &clock);
            // Six foods on four days: two on the 14th, one on the 13th, two on the 11th and one on
            // the 16th. On the 11th the later meal is written first, so taking the last row
            // written would give the wrong date.
            for (const auto &date : { at(0, 9), at(0, 13), at(1, 8), at(3, 20), at(3, 7), at(-2, 12) })
                FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("meal"), date));
        }

        // Stays -1 until the signal comes, so a rebuild that reported 0 days would still end the
        // wait. It is declared outside the block because the connected lambda writes to it by
        // reference.
        int synced = -1;
        {
            ScopedStore store(false, &clock);
            // Gives any work queued by the opening a chance to run, so that the zero below means
            // something.
            drainEvents();
            // Opening the store alone rebuilds nothing.
            QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 0);
            store.controller().rebuildStreakDays();
            // The rebuild runs once the caller returns to the event loop.
            QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 0);
            // Connecting after the call misses nothing, because the rebuild has not begun until
            // events are processed below.
            connect(&store.controller(), &PersistenceController::streakDaysSynced, this,
                [&](int days) { synced = days; });
            QVERIFY(drainUntil([&] { return synced >= 0; }));
            // The 14th, the 13th and the 11th; the 16th lies after the clock's today and is left
            // out.
            QCOMPARE(synced, 3);

            const auto days = store.context().fetch<StreaksDayEnity>(
                StreaksDayEnity::fetchRequest().sortedBy(QStringLiteral("date"), false));
            QList<QDateTime> dates;
            for (const auto &day : days) {
                QVERIFY(day->id);
                QVERIFY(day->hasLoggedToday);
                dates.append(*day->date);
            }
            // One row per day up to the clock's today, dated by that day's newest entry.
            QCOMPARE(dates, QList<QDateTime>({ at(0, 13), at(1, 8), at(3, 20) }));
        }
        {
            // Opened again, the file still holds the three rows: the rebuild was saved, and this
            // opening neither repeats nor clears it.
            ScopedStore store(false, &clock);
            drainEvents();
            QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 3);
        }
    }

    // A quit right after a rebuild started on its worker's own connection: the store's close
    // waits for the worker, so it is the file's last and copies the log in. Enough foods
    // (one a minute over some 200 days) that the file is large enough for the worker and
    // the worker reads for a while, each round.
    void quitDuringTheRebuildLeavesNoLog()
    {
        ScopedDataRoot root;
        const QTimeZone zone(QByteArrayLiteral("UTC"));
        const FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(18, 0), zone), zone);
        {
            ScopedStore store(false, &clock);
            // Declared after the store, so it is destroyed first and no open statement hinders the
            // close of the connection.
            QSqlQuery query(store.context().database());
            // One statement writes the foods without making an object for each. The counter fills
            // the first eight hex digits of the id, so ids differ: 1 gives 00000001 and 300000
            // gives 000493E0. Dates are milliseconds since 1970, and 60000 is one minute, so
            // 300000 rows cover about 208 days.
            QVERIFY2(query.exec(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                         "INSERT INTO FoodEntity (id, date, name) SELECT "
                         "printf('%08X-0000-4000-8000-000000000000', i), 1780000000000 + i * 60000, 'Soup' "
                         "FROM n")),
                qPrintable(query.lastError().text()));
        }
        const QString log = sharedPath() + QStringLiteral("-wal");
        // The starting state: the ordinary close above has already removed the log, so one found
        // later comes from a round below.
        QVERIFY(!QFile::exists(log));
        for (int round = 1; round <= 3; ++round) {
            {
                ScopedStore store(false, &clock);
                // The block ends straight after this call, without a return to the event loop, so
                // the store closes while the rebuild is still under way.
                store.controller().rebuildStreakDays();
            }
            QVERIFY2(!QFile::exists(log), qPrintable(QString::number(round)));
        }
        ScopedStore store(false, &clock);
        // The rebuilds must have left their result as well as no log. The foods fall on some 200
        // days up to the clock's today, so 100 is a loose lower bound.
        QVERIFY(store.rows(QStringLiteral("StreaksDayEnity")) > 100);
    }

    void savesAnnounceTheEntitiesTheyTouched()
    {
        ScopedStore store;
        QSignalSpy spy(&store.controller(), &PersistenceController::storeChanged);
        FoodActionsCoreData::addFood(store, sampleFood());
        QCOMPARE(spy.size(), 1);
        // The signal's one argument is the list of entity names, here just the table that was
        // written.
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList { "FoodEntity" });
        FoodActionsCoreData::save(store); // nothing pending: no save, no signal
        QCOMPARE(spy.size(), 1);
    }

    void wipeEmptiesEveryEntity()
    {
        ScopedStore store;
        const Food food = sampleFood();
        FoodActionsCoreData::addFood(store, food);
        SavedFoodActions::addSavedFood(store, SavedFood::fromFood(food, false));
        ExerciseActions::addExercise(store, sampleExercise());
        WeightLogActions::insert(
            store, WeightLog { QUuid::createUuid(), food.date, 80, MeasurementType::metric });
        // Written by SQL past the context, so the wipe has to clear rows the context has never
        // held. With it, each of the five entities has a row to delete.
        QVERIFY(store.exec(
            QStringLiteral("INSERT INTO StreaksDayEnity (id, date, hasLoggedToday) VALUES (?, 0, 1)"),
            { StoreValue::uuidText(QUuid::createUuid()) }));
        // A change still pending must not come back after the wipe.
        FoodActionsCoreData::fetchFoodEntity(store, food.id)->name = QStringLiteral("pending");
        // Never saved, so it has no row to delete; only clearing the context gets rid of it.
        auto pendingInsert = store.context().insertNew<FoodEntity>();
        pendingInsert->name = QStringLiteral("pending insert");

        // Attached after the setup, so the saves above are not counted and the wipe has to account
        // for the one signal expected below.
        QSignalSpy spy(&store.controller(), &PersistenceController::storeChanged);
        LogCapture log;
        store.controller().deleteAll();
        QCOMPARE(log.lines(),
            QStringList {
                QStringLiteral(R"(Deleting entities ["FoodEntity", "SavedFoodEntity", "ExerciseEntity", )"
                               R"("WeightLogEntity", "StreaksDayEnity"])") });
        for (const QString &entity : PersistenceController::entityNames())
            QCOMPARE(store.rows(entity), 0);
        QVERIFY(!store.context().hasChanges());
        // If the wipe had kept the pending rename or insert, this save would write it; the row
        // count and the single signal show that it writes nothing.
        store.context().save();
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 0);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), PersistenceController::entityNames());
    }

    // A store the user made read-only is refused with a message naming it, and neither
    // its mode nor its bytes change. Opening it ends the process, so a child opens it.
    void readOnlyStoreIsRefusedUntouched_data()
    {
        QTest::addColumn<bool>("oldLocation");
        QTest::newRow("shared store") << false;
        QTest::newRow("store of an earlier version") << true;
    }
    void readOnlyStoreIsRefusedUntouched()
    {
        QFETCH(bool, oldLocation);
        ScopedDataRoot root;
        {
            ScopedStore store(false);
            FoodActionsCoreData::addFood(store, sampleFood());
        }
        // Follows the file to where the test puts it, since the child's message must name the
        // place where the store really lies.
        QString path = sharedPath();
        if (oldLocation) {
            QVERIFY(QFile::rename(path, PersistenceController::oldStoreURL()));
            path = PersistenceController::oldStoreURL();
        }
        // Leaves the main file alone in its folder, so a log found at the end can only have been
        // made by the child.
        for (const char *suffix : { "-wal", "-shm" })
            QFile::remove(path + QLatin1String(suffix));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // Read in a lambda so the file is closed again before the child starts. A failed open
        // gives an empty array, which the next check catches.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child at this test's data root; the second variable lets openStoreInChild run
        // instead of being skipped.
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        env.insert(QStringLiteral("BRIVO_OPEN_STORE_AND_EXIT"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Puts error output and normal output into one stream, so the message is found whichever
        // of them it was written to.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Qt Test takes a function name as an argument and runs that one alone.
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("openStoreInChild") });
        QVERIFY(child.waitForFinished(Deadline::ms(30000)));
        // A refusal may end the child by a crash or by a non-zero code. A normal exit with 0 is
        // what openStoreInChild gives when the store did open.
        QVERIFY(child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0);
        const QString errors = QString::fromUtf8(child.readAll());
        QVERIFY2(errors.contains(QStringLiteral("read-only")) && errors.contains(path), qPrintable(errors));

        QCOMPARE(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // Run in a child process only (see above): opens the store of the given data root.
    void openStoreInChild()
    {
        // Qt Test calls this slot in a normal run as well, where opening a store has no place, so
        // it is skipped unless the parent has set the variable.
        if (qEnvironmentVariableIsEmpty("BRIVO_OPEN_STORE_AND_EXIT"))
            QSKIP("only run as a child of readOnlyStoreIsRefusedUntouched");
        // For a read-only store the process is expected to end inside this constructor. Reaching
        // the line after it means the store opened, and the parent takes the resulting 0 as a
        // failure.
        PersistenceController controller(kTestAppGroup, false);
        ::_exit(0);
    }

    void wipeGoesOnPastAFailingEntity()
    {
        ScopedStore store;
        FoodActionsCoreData::addFood(store, sampleFood());
        ExerciseActions::addExercise(store, sampleExercise());
        // The trigger fires for each row about to be deleted, so the exercise added above is
        // needed: with an empty table the delete would succeed.
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER keepExercises BEFORE DELETE ON ExerciseEntity "
                                          "BEGIN SELECT RAISE(ABORT, 'exercise rows are locked'); END")));
        LogCapture log;
        store.controller().deleteAll();
        // The first line is the list of entities and the second the one failure; the other
        // entities add no line.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(1).startsWith(QStringLiteral("Error deleting ExerciseEntity: ")));
        QVERIFY(log.lines().at(1).contains(QStringLiteral("exercise rows are locked")));
        // The foods are gone and the exercise is kept, so the failure undoes its own delete and
        // not the whole wipe.
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 0);
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
    }
};

// Makes the program's main with a QCoreApplication, which the event loop and applicationFilePath()
// used above depend on, and no GUI.
QTEST_GUILESS_MAIN(TestPersistenceController)
#include "tst_persistencecontroller.moc"
