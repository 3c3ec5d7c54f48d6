#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "StoreFailures.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <csignal>

namespace {
const QDate kStreakFlagToday(2026, 3, 12);
// Set in the environment of the child this test starts.
const char kStreakFlagChild[] = "BRIVO_STREAK_FLAG_CHILD";

QDateTime streakFlagAt(int daysBack, int hour)
{
    return QDateTime(kStreakFlagToday.addDays(-daysBack), QTime(hour, 0), QTimeZone::utc());
}

AppContext::Options streakFlagOptions()
{
    return AppContext::Options { .inMemoryStore = false, .startServices = false };
}

int streakDayRows(AppContext &context)
{
    return int(context.store().viewContext().fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest()).size());
}

// Runs statements on the store file at path as an SQLite tool would, the app closed: its
// own connection, which copies the log into the file as it closes.
bool streakFlagTool(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("streak-flag-tool");
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        done = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            done = done && query.exec(statement);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Starts this program again as the app's first start with the flag set, killed before
// its event loop runs: the flag stays for the next start.
bool streakFlagStartKilled()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kStreakFlagChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(Deadline::ms(60000)) && child.exitStatus() == QProcess::CrashExit;
}
} // namespace

// The one-time rebuild of the streak days from the stored foods: the flag that asks for it
// goes only once the rebuilt days are committed. A start that is killed before, or whose
// rebuild the store refuses, leaves it set, and the next start rebuilds the days instead of
// losing them for good.
class TestStreakFlag : public QObject
{
    Q_OBJECT

private slots:
    // As the child process: the app starts on the data root it is given and is killed
    // before its event loop runs the rebuild.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet(kStreakFlagChild))
            return;
        FixedClock clock(streakFlagAt(0, 18), QTimeZone::utc());
        ScopedClock installed(&clock);
        AppContext context(streakFlagOptions());
        ::raise(SIGKILL);
    }

    void streakDaysSurviveARebuildThatDidNotLand_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("killed before the rebuild ran") << "killed";
        QTest::newRow("rebuild refused by a full disk") << "refused";
    }
    void streakDaysSurviveARebuildThatDidNotLand()
    {
        QFETCH(QString, end);
        ScopedDataRoot root;
        FixedClock clock(streakFlagAt(0, 18), QTimeZone::utc());
        ScopedClock installed(&clock);
        {
            // Foods on three days up to today, and the flag set again, as a store that
            // predates streaks has them.
            AppContext context(streakFlagOptions());
            drainEvents();
            for (const auto &date :
                { streakFlagAt(0, 9), streakFlagAt(1, 8), streakFlagAt(1, 20), streakFlagAt(3, 7) })
                FoodActionsCoreData::addFood(context.store(), sampleFood(QStringLiteral("meal"), date));
            context.preferences().setIsStreaksFeatureFirst(true);
        }

        if (end == QLatin1String("killed")) {
            QVERIFY(streakFlagStartKilled());
        } else {
            AppContext context(streakFlagOptions());
            {
                ScopedFullDisk disk;
                BRIVO_REQUIRE_FULL_DISK(disk);
                drainEvents();
            }
            QCOMPARE(streakDayRows(context), 0);
        }
        QVERIFY(Preferences().isStreaksFeatureFirst());

        // The next start rebuilds the days, and only then clears the flag.
        AppContext context(streakFlagOptions());
        int synced = -1;
        connect(&context.store(), &PersistenceController::streakDaysSynced, this,
            [&](int days) { synced = days; });
        QVERIFY(drainUntil([&] { return synced >= 0; }));
        QCOMPARE(synced, 3);
        QCOMPARE(streakDayRows(context), 3);
        QVERIFY(!context.preferences().isStreaksFeatureFirst());
        QVERIFY(!Preferences().isStreaksFeatureFirst());
    }

    // The start after one cut short rebuilds the days again, as the composition root asks
    // while the flag is set; on a large store it does so on a connection of its own. A store
    // file left out of its log mode while the app was closed (an SQLite tool switched it, a
    // compacted copy was put in its place, an earlier version's store waits at its old place)
    // is opened with the store's own connection holding it from the start, so that
    // connection's write is the app's own: the days are seen, the next save is taken, and the
    // quit leaves the file alone, whole, with no log beside it; the next start has nothing to
    // tell. (Whether the rebuild's connection closes before the start first reads is a race
    // here; tst_storetravels holds the same table at the store's start, where it is not.)
    void aStartsOwnRebuildIsNotTakenForAnotherProgramsWrite_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("save");
        for (const char *change : { "switched out of its log mode by an SQLite tool",
                 "a compacted copy put in its place", "an earlier version's store at its old place" }) {
            QTest::addRow("%s, then a save", change) << QString::fromLatin1(change) << true;
            QTest::addRow("%s, then a quit", change) << QString::fromLatin1(change) << false;
        }
    }
    void aStartsOwnRebuildIsNotTakenForAnotherProgramsWrite()
    {
        QFETCH(QString, change);
        QFETCH(bool, save);
        ScopedDataRoot root;
        FixedClock clock(streakFlagAt(0, 18), QTimeZone::utc());
        ScopedClock installed(&clock);
        constexpr int days = 30;
        QString store;
        {
            // A food on each of the last days, with a long tip: a store large enough for the
            // rebuild to write on a connection of its own.
            AppContext context(streakFlagOptions());
            drainEvents();
            ManagedObjectContext &rows = context.store().viewContext();
            for (int day = 0; day < days; ++day) {
                auto food = rows.insertNew<FoodEntity>();
                food->id = QUuid::createUuid();
                food->date = streakFlagAt(day, 8);
                food->name = QStringLiteral("Meal %1").arg(day);
                food->tip1 = QString(80000, QLatin1Char('x'));
            }
            rows.save();
            context.preferences().setIsStreaksFeatureFirst(true);
            store = context.store().storePath();
        }
        QVERIFY(QFileInfo(store).size() > 2 << 20);
        QVERIFY(streakFlagStartKilled());
        QVERIFY(Preferences().isStreaksFeatureFirst());

        // What became of the file while the app was closed.
        if (change == QLatin1String("switched out of its log mode by an SQLite tool")) {
            QVERIFY(streakFlagTool(store, { QStringLiteral("PRAGMA journal_mode=DELETE") }));
        } else if (change == QLatin1String("a compacted copy put in its place")) {
            const QString copy = store + QStringLiteral(".compact");
            QVERIFY(streakFlagTool(store, { QStringLiteral("VACUUM INTO '%1'").arg(copy) }));
            for (const char *side : { "-wal", "-shm" })
                QFile::remove(store + QLatin1String(side));
            QVERIFY(QFile::remove(store));
            QVERIFY(QFile::rename(copy, store));
        } else if (change == QLatin1String("an earlier version's store at its old place")) {
            // Left by a quit of the earlier version: its log in the file, no stamp.
            QVERIFY(streakFlagTool(store, { QStringLiteral("SELECT count(*) FROM sqlite_master") }));
            const QString old = PersistenceController::oldStoreURL();
            QVERIFY(QDir().mkpath(QFileInfo(old).path()));
            QVERIFY(QFile::rename(store, old));
            QVERIFY(QFile::remove(store + QStringLiteral("-stamp")));
        }

        RecordingFailureHandler failures;
        LogCapture log;
        try {
            AppContext context(streakFlagOptions());
            QCOMPARE(context.store().storePath(), store);
            int synced = -1;
            connect(&context.store(), &PersistenceController::streakDaysSynced, this,
                [&](int written) { synced = written; });
            QVERIFY(QTest::qWaitFor([&] { return synced >= 0; }, Deadline::ms(60000)));
            // Home reads the days and the foods through the store's own connection.
            QCOMPARE(streakDayRows(context), days);
            QCOMPARE(context.store().viewContext().count(FoodEntity::fetchRequest()), days);
            if (save)
                FoodActionsCoreData::addFood(
                    context.store(), sampleFood(QStringLiteral("After"), streakFlagAt(0, 17)));
            QVERIFY(!context.preferences().isStreaksFeatureFirst());
        } catch (const StoreFailed &failed) {
            QFAIL(qPrintable(failed.message));
        }
        QVERIFY2(failures.messages().isEmpty(), qPrintable(failures.messages().join('\n')));
        QVERIFY2(log.lines().filter(QStringLiteral("while the app was running")).isEmpty(),
            qPrintable(log.lines().join('\n')));
        // The quit copied the log into the file and removed it.
        for (const char *side : { "-wal", "-shm" })
            QVERIFY2(!QFileInfo::exists(store + QLatin1String(side)), side);
        const StoreFileContents left = StoreFileContents::read(store, false);
        QCOMPARE(left.integrity, QStringLiteral("ok"));
        QCOMPARE(left.streakDays, days);
        QCOMPARE(left.foods.size(), days + (save ? 1 : 0));

        // The next start has nothing to tell, and nothing set aside.
        AppContext next(streakFlagOptions());
        QVERIFY2(next.store().logNotice().isEmpty(), qPrintable(next.store().logNotice()));
        QCOMPARE(streakDayRows(next), days);
        QVERIFY(QDir(QFileInfo(store).path())
                    .entryList({ QStringLiteral("*.replaced-*") }, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStreakFlag)
#include "tst_streakflag.moc"
