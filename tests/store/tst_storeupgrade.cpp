#include "StoreFailures.h"
#include "StoreRuns.h"
#include "TestSupport.h"
#include "store/StoreSchema.h"

#include <QSqlError>

#include <QTest>
#include <optional>

// A store made by the version before this one is upgraded where it lies when it is
// opened: the tables and optional columns the newer version declares are added, every row
// it held (and every entry a killed run left in its log) is still there, and its version
// is raised. A store of a newer version, or one lacking what its own version had, is
// refused and left as it is.
//
// "This version" here is the build's schema with one more version on top, which adds the
// foods' barcode column and the streak days' table; "one version back" is the build's
// schema without them.
namespace {

StoreSchema nextSchema()
{
    StoreSchema next = StoreSchema::current();
    next.version += 1;
    for (auto &table : next.tables) {
        if (table.name == QLatin1String("FoodEntity"))
            table.attributes[table.indexOf(QStringLiteral("barcode"))].since = next.version;
        if (table.name == QLatin1String("StreaksDayEnity"))
            table.since = next.version;
    }
    return next;
}

// Opens stores with schema while it lives.
class UseSchema
{
public:
    explicit UseSchema(const StoreSchema &schema)
        : m_previous(PersistenceController::setSchema(&schema))
    {
    }
    ~UseSchema() { PersistenceController::setSchema(m_previous); }

private:
    const StoreSchema *m_previous;
};

// Runs statements on the file through a connection of its own; gives the first value of
// the last one that returns rows.
QVariant runOn(const QString &path, const QStringList &statements, bool wal = false)
{
    QVariant first;
    const QString name = QStringLiteral("upgrade-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("cannot open: ") + db.lastError().text();
        QSqlQuery query(db);
        if (wal)
            query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                return QStringLiteral("failed: ") + statement + QLatin1Char(' ') + query.lastError().text();
            if (query.next())
                first = query.value(0);
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return first;
}

QStringList columnsOf(const QString &path, const QString &table)
{
    QStringList columns;
    const QString name = QStringLiteral("upgrade-columns");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral("file:") + path + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
                while (query.next())
                    columns.append(query.value(1).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return columns;
}

} // namespace

class TestStoreUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void olderStoreIsUpgradedWhenOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withLog");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("store one version back") << "older" << false << QString();
        QTest::newRow("store one version back, a killed run's log beside it") << "older" << true << QString();
        QTest::newRow("store one version back lacking a column it had")
            << "older without name" << false << "FoodEntity has no column named name";
        QTest::newRow("store one version back lacking a table it had")
            << "older without exercises" << false << "The store has no table ExerciseEntity";
        QTest::newRow("store of a newer version") << "newer" << false << "is incompatible with the one";
        // What a newer version dropped is not what the user is told: the version is.
        QTest::newRow("store of a newer version lacking a column this one has")
            << "newer without name" << false << "is incompatible with the one";
    }

    void olderStoreIsUpgradedWhenOpened()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withLog);
        QFETCH(QString, refusal);
        const StoreSchema next = nextSchema();
        const int older = next.version - 1;
        ScopedDataRoot root;
        const QString path = storeIn(root.path());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));

        // The store as the version before left it: its tables, three foods and an exercise.
        QStringList build = next.createStatements(older);
        QStringList expected;
        for (int i = 1; i <= 3; ++i) {
            build.append(QStringLiteral(
                "INSERT INTO FoodEntity (id, date, name, servingCalories) VALUES ('%1', %2, '%3', %4)")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                             .arg(QDateTime(QDate(2026, 5, i), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch())
                             .arg(nameOf(QStringLiteral("kept"), i))
                             .arg(100 * i));
            expected.append(nameOf(QStringLiteral("kept"), i));
        }
        build.append(QStringLiteral("INSERT INTO ExerciseEntity (id, date, name) VALUES ('%1', %2, 'run')")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                         .arg(QDateTime(QDate(2026, 5, 2), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch()));
        if (kind.endsWith(QLatin1String("without name")))
            build.append(QStringLiteral("ALTER TABLE FoodEntity DROP COLUMN name"));
        if (kind == QLatin1String("older without exercises"))
            build.append(QStringLiteral("DROP TABLE ExerciseEntity"));
        if (kind.startsWith(QLatin1String("newer")))
            build.append(QStringLiteral("PRAGMA user_version = %1").arg(next.version + 1));
        const QVariant built = runOn(path, build, true);
        QVERIFY2(!built.toString().startsWith(QLatin1String("failed")), qPrintable(built.toString()));
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!columnsOf(path, QStringLiteral("FoodEntity")).contains(QStringLiteral("barcode")));

        if (withLog) {
            // A run of that version killed after its saves: they are only in its log.
            const QStringList killed = runAndKill(root.path(), QStringLiteral("killed"), 3, 100, true);
            QCOMPARE(killed.size(), 3);
            QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
            expected += killed;
        }

        UseSchema use(next);
        if (!refusal.isEmpty()) {
            const QByteArray before = fileBytes(path);
            RecordingFailureHandler handler;
            try {
                PersistenceController store(kTestAppGroup, false);
                QFAIL("the store opened");
            } catch (const StoreFailed &) {
            }
            QCOMPARE(handler.failures(), QList { StoreFailure::cannotOpen });
            QVERIFY2(handler.messages().constFirst().contains(refusal),
                qPrintable(handler.messages().constFirst()));
            QCOMPARE(fileBytes(path), before);
            return;
        }

        {
            PersistenceController store(kTestAppGroup, false);
            // The log was read, not set aside.
            QVERIFY2(store.logNotice().isEmpty(), qPrintable(store.logNotice()));
            QCOMPARE(setAsideBeside(root.path()), QStringList());
            ManagedObjectContext &context = store.viewContext();
            const auto foods
                = context.fetch<FoodEntity>(FoodEntity::fetchRequest().sortedBy(QStringLiteral("name")));
            QStringList names;
            for (const auto &food : foods) {
                names.append(food->name.value_or(QString()));
                // The added column is empty in every row that was there.
                QCOMPARE(food->barcode, std::nullopt);
                QVERIFY(food->id.has_value());
                QVERIFY(food->date.has_value());
            }
            QCOMPARE(names, expected);
            QCOMPARE(foods.first()->servingCalories, 100);
            QCOMPARE(context.fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()).size(), 1);
            // The upgraded store takes what only this version has.
            auto food = context.insertNew<FoodEntity>();
            food->id = QUuid::createUuid();
            food->date = QDateTime(QDate(2026, 5, 9), QTime(9, 0), Qt::UTC);
            food->name = QStringLiteral("scanned");
            food->barcode = QStringLiteral("4006381333931");
            auto day = context.insertNew<StreaksDayEnity>();
            day->date = QDateTime(QDate(2026, 5, 9), QTime(0, 0), Qt::UTC);
            context.save();
        }

        const QString file = fileOf(root.path());
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        QCOMPARE(runOn(file, { QStringLiteral("PRAGMA user_version") }).toInt(), next.version);
        QVERIFY(columnsOf(file, QStringLiteral("FoodEntity")).contains(QStringLiteral("barcode")));
        QCOMPARE(
            runOn(file, { QStringLiteral("SELECT count(*) FROM FoodEntity WHERE barcode IS NULL") }).toInt(),
            expected.size());
        const StoreFileContents contents = StoreFileContents::read(file, false);
        QCOMPARE(contents.integrity, QStringLiteral("ok"));
        QCOMPARE(contents.foods, QStringList(expected) << QStringLiteral("scanned"));
        QCOMPARE(contents.streakDays, 1);

        // Opened again at its new version, it is left as it is.
        {
            PersistenceController store(kTestAppGroup, false);
            QCOMPARE(store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()).size(),
                expected.size() + 1);
        }
        QCOMPARE(runOn(file, { QStringLiteral("PRAGMA user_version") }).toInt(), next.version);
        QCOMPARE(StoreFileContents::read(file, false).foods, contents.foods);
    }

    // An index of the store's own version that is gone (dropped by a tool, or never made)
    // leaves every lookup slower with nothing said: the open makes it again, in the
    // transaction of the upgrade when there is one, and says so. Where a part of that
    // transaction fails, none of it is kept.
    void missingIndexIsMadeAgainWhenOpened_data()
    {
        QTest::addColumn<bool>("olderVersion");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("withLog");
        QTest::addColumn<bool>("nameTaken"); // a table holds the name of the index to make
        const QStringList one { QStringLiteral("FoodEntity_date") };
        const QStringList several { QStringLiteral("FoodEntity_date"), QStringLiteral("FoodEntity_id"),
            QStringLiteral("WeightLogEntity_date") };
        QTest::newRow("this version, one index gone") << false << one << false << false;
        QTest::newRow("this version, several indexes gone") << false << several << false << false;
        QTest::newRow("this version, an index gone, a killed run's log beside it")
            << false << one << true << false;
        QTest::newRow("one version back, an index it had gone") << true << one << false << false;
        QTest::newRow("one version back, an index's name taken: nothing of the upgrade kept")
            << true << one << false << true;
    }
    void missingIndexIsMadeAgainWhenOpened()
    {
        QFETCH(bool, olderVersion);
        QFETCH(QStringList, dropped);
        QFETCH(bool, withLog);
        QFETCH(bool, nameTaken);
        const StoreSchema next = nextSchema();
        const StoreSchema &schema = olderVersion ? next : StoreSchema::current();
        const int builtAt = olderVersion ? next.version - 1 : schema.version;
        ScopedDataRoot root;
        const QString path = storeIn(root.path());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QStringList build = schema.createStatements(builtAt);
        build.append(QStringLiteral("INSERT INTO FoodEntity (id, date, name, servingCalories) "
                                    "VALUES ('%1', %2, 'kept', 100)")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                         .arg(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch()));
        for (const QString &index : dropped)
            build.append(QStringLiteral("DROP INDEX \"%1\"").arg(index));
        if (nameTaken)
            build.append(QStringLiteral("CREATE TABLE \"%1\" (x)").arg(dropped.constFirst()));
        const QVariant built = runOn(path, build, true);
        QVERIFY2(!built.toString().startsWith(QLatin1String("failed")), qPrintable(built.toString()));
        const auto indexNamed = [](const QString &file, const QString &name) {
            return runOn(file,
                { QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                        .arg(name) })
                .toInt();
        };
        for (const QString &index : dropped)
            QCOMPARE(indexNamed(path, index), 0);
        QStringList expected { QStringLiteral("kept") };
        if (withLog) {
            // Written on a plain connection, as a tool would: nothing of the app's own opens it.
            const QStringList killed = runAndKill(root.path(), QStringLiteral("killed"), 3, 100, true);
            QCOMPARE(killed.size(), 3);
            QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
            expected += killed;
        }

        std::optional<UseSchema> use;
        if (olderVersion)
            use.emplace(next);
        if (nameTaken) {
            RecordingFailureHandler handler;
            try {
                PersistenceController store(kTestAppGroup, false);
                QFAIL("the store opened");
            } catch (const StoreFailed &) {
            }
            QCOMPARE(handler.failures(), QList { StoreFailure::cannotOpen });
            // Still the version it was, without the column the upgrade adds.
            QCOMPARE(runOn(path, { QStringLiteral("PRAGMA user_version") }).toInt(), builtAt);
            QVERIFY(!columnsOf(path, QStringLiteral("FoodEntity")).contains(QStringLiteral("barcode")));
            return;
        }
        LogCapture log;
        {
            PersistenceController store(kTestAppGroup, false);
            QCOMPARE(
                store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()).size(), expected.size());
        }
        const QString file = fileOf(root.path());
        for (const QString &index : dropped)
            QCOMPARE(indexNamed(file, index), 1);
        const QString said = log.lines().join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("indexes of its own version, now made again: ")
                     + dropped.join(QLatin1String(", "))),
            qPrintable(said));
        QCOMPARE(runOn(file, { QStringLiteral("PRAGMA user_version") }).toInt(), schema.version);
        const StoreFileContents contents = StoreFileContents::read(file, false);
        QCOMPARE(contents.integrity, QStringLiteral("ok"));
        expected.sort();
        QCOMPARE(contents.foods, expected);
        // Opened again, nothing more is made or said.
        LogCapture again;
        {
            PersistenceController store(kTestAppGroup, false);
        }
        QVERIFY(!again.lines().join(QLatin1Char('\n')).contains(QStringLiteral("now made again")));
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

QTEST_GUILESS_MAIN(TestStoreUpgrade)
#include "tst_storeupgrade.moc"
