#include <QtTest>

#include "DrainEvents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

// Placement and schema of the store file, the move of a store left by earlier versions,
// the streak rebuild, change notifications and the wipe.
class TestPersistenceController : public QObject
{
    Q_OBJECT

    static QString sharedPath()
    {
        return Sandbox::appGroupContainer(kTestAppGroup) + QStringLiteral("/Model.sqlite");
    }

    static QStringList storeLines(const QStringList &lines)
    {
        static const QStringList marks { "➡️", "🎅🏻", "🏪", "✈️", "🚮", "❌" };
        QStringList result;
        for (const QString &line : lines) {
            for (const QString &mark : marks) {
                if (line.startsWith(mark)) {
                    result.append(line);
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
        QCOMPARE(storeLines(log.lines()),
            QStringList({ "➡️ went into migrate stores", "🎅🏻 old store no longer exists" }));
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA user_version")).toInt(),
            PersistenceController::schemaVersion);
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // FULL (2): a commit is on disk before it returns, so a power loss keeps it.
        QCOMPARE(store.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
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
        QVERIFY(query.exec(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")));
        QStringList actual;
        while (query.next())
            actual.append(query.value(0).toString());
        QFile golden(testDataPath(QStringLiteral("store/schema.sql")));
        QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList expected
            = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (actual != expected) {
            QFile out(testDataPath(QStringLiteral("store/schema.sql.actual")));
            if (out.open(QIODevice::WriteOnly | QIODevice::Text))
                out.write(actual.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        QCOMPARE(actual, expected);
    }

    void oldStoreMovesIntoTheAppGroup()
    {
        ScopedDataRoot root;
        const Food food = sampleFood();
        {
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
            QCOMPARE(storeLines(log.lines()),
                QStringList({ "➡️ went into migrate stores", "🏪 old store is stil there",
                    "✈️ migrated to shared store from old store", "🚮 deleted old store" }));
            QCOMPARE(store.controller().storePath(), sharedPath());
            QVERIFY(!QFile::exists(PersistenceController::oldStoreURL()));
            QVERIFY(!QFile::exists(sharedPath() + QStringLiteral(".migrating")));
            // The moved store is the one in use and still holds the food.
            const auto row = FoodActionsCoreData::fetchFoodEntity(store, food.id);
            QVERIFY(row);
            QCOMPARE(row->name, food.name);
            FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("after the move")));
        }
        {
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
        const auto at = [&](int daysBack, int hour) {
            return QDateTime(QDate(2026, 12, 14).addDays(-daysBack), QTime(hour, 0), zone);
        };
        {
            ScopedStore store(false, &clock);
            for (const auto &date : { at(0, 9), at(0, 13), at(1, 8), at(3, 20), at(3, 7), at(-2, 12) })
                FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("meal"), date));
        }

        int synced = -1;
        {
            ScopedStore store(false, &clock);
            drainEvents();
            // Opening the store alone rebuilds nothing.
            QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 0);
            store.controller().rebuildStreakDays();
            // The rebuild runs once the caller returns to the event loop.
            QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 0);
            connect(&store.controller(), &PersistenceController::streakDaysSynced, this,
                [&](int days) { synced = days; });
            QVERIFY(drainUntil([&] { return synced >= 0; }));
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
            QSqlQuery query(store.context().database());
            QVERIFY2(query.exec(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                         "INSERT INTO FoodEntity (id, date, name) SELECT "
                         "printf('%08X-0000-4000-8000-000000000000', i), 1780000000000 + i * 60000, 'Soup' "
                         "FROM n")),
                qPrintable(query.lastError().text()));
        }
        const QString log = sharedPath() + QStringLiteral("-wal");
        QVERIFY(!QFile::exists(log));
        for (int round = 1; round <= 3; ++round) {
            {
                ScopedStore store(false, &clock);
                store.controller().rebuildStreakDays();
            }
            QVERIFY2(!QFile::exists(log), qPrintable(QString::number(round)));
        }
        ScopedStore store(false, &clock);
        QVERIFY(store.rows(QStringLiteral("StreaksDayEnity")) > 100);
    }

    void savesAnnounceTheEntitiesTheyTouched()
    {
        ScopedStore store;
        QSignalSpy spy(&store.controller(), &PersistenceController::storeChanged);
        FoodActionsCoreData::addFood(store, sampleFood());
        QCOMPARE(spy.size(), 1);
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
        QVERIFY(store.exec(
            QStringLiteral("INSERT INTO StreaksDayEnity (id, date, hasLoggedToday) VALUES (?, 0, 1)"),
            { StoreValue::uuidText(QUuid::createUuid()) }));
        // A change still pending must not come back after the wipe.
        FoodActionsCoreData::fetchFoodEntity(store, food.id)->name = QStringLiteral("pending");
        auto pendingInsert = store.context().insertNew<FoodEntity>();
        pendingInsert->name = QStringLiteral("pending insert");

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
        QString path = sharedPath();
        if (oldLocation) {
            QVERIFY(QFile::rename(path, PersistenceController::oldStoreURL()));
            path = PersistenceController::oldStoreURL();
        }
        for (const char *suffix : { "-wal", "-shm" })
            QFile::remove(path + QLatin1String(suffix));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        env.insert(QStringLiteral("BRIVO_OPEN_STORE_AND_EXIT"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("openStoreInChild") });
        QVERIFY(child.waitForFinished(30000));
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
        if (qEnvironmentVariableIsEmpty("BRIVO_OPEN_STORE_AND_EXIT"))
            QSKIP("only run as a child of readOnlyStoreIsRefusedUntouched");
        PersistenceController controller(kTestAppGroup, false);
        ::_exit(0);
    }

    void wipeGoesOnPastAFailingEntity()
    {
        ScopedStore store;
        FoodActionsCoreData::addFood(store, sampleFood());
        ExerciseActions::addExercise(store, sampleExercise());
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER keepExercises BEFORE DELETE ON ExerciseEntity "
                                          "BEGIN SELECT RAISE(ABORT, 'exercise rows are locked'); END")));
        LogCapture log;
        store.controller().deleteAll();
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(1).startsWith(QStringLiteral("Error deleting ExerciseEntity: ")));
        QVERIFY(log.lines().at(1).contains(QStringLiteral("exercise rows are locked")));
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 0);
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
    }
};

QTEST_GUILESS_MAIN(TestPersistenceController)
#include "tst_persistencecontroller.moc"
