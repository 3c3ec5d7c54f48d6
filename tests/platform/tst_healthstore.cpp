/*
 * Runs the health store against a data root of its own and checks what it answers before and after
 * reading is allowed, which samples a time range takes, which samples it refuses, and what lies in
 * its database file. The tests mostly record through one HealthStore and read back through the
 * same one or through another on the same file. Where the contents must come from elsewhere, plain
 * SQL writes them over a separate named connection, closed before the store opens the file again.
 * Reads give nothing until the status is authorised, so a test that expects numbers sets or
 * requests that first.
 */
#include "TestSupport.h"
#include "platform/HealthStore.h"
#include "platform/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using Status = HealthStore::AuthorizationStatus;

namespace {
// Midnight in UTC, so adding hours never meets a clock change and the results do not depend on the
// zone of the machine.
const QDateTime kDay(QDate(2026, 5, 4), QTime(0, 0), QTimeZone::utc());

// Hours are offsets from kDay, not clock times, so they may leave the day: at(24, 30) is 00:30 of
// the next day, and at(-1, 59) is -3600 + 3540 = -60 seconds, or 23:59 of the day before.
QDateTime at(int hour, int minute = 0)
{
    return kDay.addSecs(hour * 3600 + minute * 60);
}
} // namespace

// The local health data: authorisation, samples by time range, kept in a file.
class TestHealthStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;

private slots:
    // Qt Test calls this before each data row too, so samples recorded for one row do not add to
    // the totals of the next.
    void init() { m_root = std::make_unique<ScopedDataRoot>(); }
    void cleanup() { m_root.reset(); }

    void emptyUntilRecordedAndAuthorised()
    {
        HealthStore health;
        QVERIFY(health.isHealthDataAvailable());
        QCOMPARE(health.authorizationStatus(), Status::notDetermined);
        // Recording needs no permission; the status holds back reading alone.
        QVERIFY(health.recordSteps(at(9), at(10), 1200));
        // Reading is not allowed yet: nothing is answered.
        QCOMPARE(health.stepCount(kDay, kDay.addDays(1)), 0);
        // Optional, to tell an answer of false from no answer yet. The callback may come later,
        // from the event loop, which QTRY_VERIFY keeps running while it waits.
        std::optional<bool> granted;
        health.requestAuthorization([&](bool g) { granted = g; });
        QTRY_VERIFY(granted.has_value());
        QVERIFY(*granted);
        // The steps recorded before permission was given were kept, and count from now on.
        QCOMPARE(health.stepCount(kDay, kDay.addDays(1)), 1200);
        QVERIFY(health.workouts(kDay, kDay.addDays(1)).isEmpty());
        QCOMPARE(health.activeEnergy(kDay, kDay.addDays(1)), 0.0);
    }

    void deniedReadingAnswersNothing()
    {
        HealthStore health;
        health.setAuthorizationStatus(Status::sharingDenied);
        health.recordActiveEnergy(at(9), at(10), 300);
        std::optional<bool> granted;
        // Asking again does not overturn a refusal: the callback still comes, with false.
        health.requestAuthorization([&](bool g) { granted = g; });
        QTRY_VERIFY(granted.has_value());
        QVERIFY(!*granted);
        QVERIFY(health.activeEnergySamples(kDay, kDay.addDays(1)).isEmpty());
    }

    // A sample belongs whole to the range that holds its start and is never split. "the day"
    // therefore counts 100 + 200 = 300 steps, although the second sample ends at 00:30 of the next
    // day.
    void rangesTakeSamplesByTheirStart_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<int>("workouts");
        QTest::addColumn<double>("energy");
        // Samples: steps 100 at 00:00, 200 at 23:30 (ends next day), 400 at 00:00 next day;
        // a workout 23:00-23:59 the day before, one 18:00-18:45; energy 50 at 12:00.
        QTest::newRow("the day") << kDay << kDay.addDays(1) << qint64(300) << 1 << 50.0;
        QTest::newRow("day before") << kDay.addDays(-1) << kDay << qint64(0) << 1 << 0.0;
        // The steps at 00:00 lie on the start and count; those at 23:30 lie on the end and do not.
        QTest::newRow("start inclusive, end exclusive") << at(0) << at(23, 30) << qint64(100) << 1 << 50.0;
        // The energy sample starts at exactly 12:00, yet a range that ends where it starts holds
        // no moment at all.
        QTest::newRow("empty range") << at(12) << at(12) << qint64(0) << 0 << 0.0;
        // 100 + 200 + 400 = 700 steps. The workout of the evening before still lies outside, which
        // leaves one.
        QTest::newRow("two days") << kDay << kDay.addDays(2) << qint64(700) << 1 << 50.0;
    }

    void rangesTakeSamplesByTheirStart()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, steps);
        QFETCH(int, workouts);
        QFETCH(double, energy);
        HealthStore health;
        health.setAuthorizationStatus(Status::sharingAuthorized);
        QVERIFY(health.recordSteps(at(0), at(0, 30), 100));
        QVERIFY(health.recordSteps(at(23, 30), at(24, 30), 200));
        QVERIFY(health.recordSteps(at(24), at(25), 400));
        // Neither workout is given an id, yet both must be kept: "day before" finds this one and
        // "the day" the next.
        QVERIFY(health.recordWorkout({ {}, "cycling", at(-1), at(-1, 59), 320.0 }));
        // A workout may come without its last value.
        QVERIFY(health.recordWorkout({ {}, "running", at(18), at(18, 45), std::nullopt }));
        QVERIFY(health.recordActiveEnergy(at(12), at(13), 50));
        QCOMPARE(health.stepCount(from, to), steps);
        QCOMPARE(health.workouts(from, to).size(), workouts);
        QCOMPARE(health.activeEnergy(from, to), energy);
    }

    void refusesInvalidSamples_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("value");
        QTest::newRow("fine") << true << at(1) << at(2) << 10.0;
        // The lowest values still accepted: no duration and an amount of zero.
        QTest::newRow("instant") << true << at(1) << at(1) << 0.0;
        QTest::newRow("ends before it starts") << false << at(2) << at(1) << 10.0;
        QTest::newRow("negative") << false << at(1) << at(2) << -1.0;
        // NaN compares false with everything, so a plain check for values below zero would let it
        // through.
        QTest::newRow("not a number") << false << at(1) << at(2) << std::nan("");
        QTest::newRow("no date") << false << QDateTime() << at(2) << 10.0;
    }

    void refusesInvalidSamples()
    {
        QFETCH(bool, accepted);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(double, value);
        HealthStore health;
        // One row goes through both calls, so energy and workouts are held to the same rules.
        QCOMPARE(health.recordActiveEnergy(start, end, value), accepted);
        QCOMPARE(health.recordWorkout({ {}, "walking", start, end, value }), accepted);
        // Everything but the empty name is valid here, so the name alone causes the refusal.
        QVERIFY(!health.recordWorkout({ {}, QString(), at(1), at(2), 1.0 }));
    }

    void keepsEverythingInItsFile()
    {
        const HealthWorkout run { QUuid::createUuid(), "running", at(7), at(7, 40), 410.5 };
        {
            // Both handles close at the end of this block, so what the reopened store answers
            // comes from the file.
            HealthStore health;
            health.setAuthorizationStatus(Status::sharingAuthorized);
            QVERIFY(health.recordWorkout(run));
            // A second handle at the same time has a connection of its own.
            HealthStore other;
            // The second handle was never authorised itself: it takes the status, like the
            // workout, from what the first one saved.
            QCOMPARE(other.workouts(kDay, kDay.addDays(1)), QList<HealthWorkout> { run });
        }
        HealthStore reopened;
        QCOMPARE(reopened.authorizationStatus(), Status::sharingAuthorized);
        const QList<HealthWorkout> workouts = reopened.workouts(kDay, kDay.addDays(1));
        QCOMPARE(workouts, QList<HealthWorkout> { run });
        QCOMPARE(workouts.first().durationMinutes(), 40);
        QCOMPARE(QFileInfo(HealthStore::defaultFilePath()).absolutePath(),
            QFileInfo(Sandbox::dataRoot()).absoluteFilePath());
        // Neither the group nor others may read the health data.
        QCOMPARE(
            QFileInfo(HealthStore::defaultFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
            QFile::Permissions());
    }

    // Samples another program wrote may be as large as a double holds: the counts are held
    // at the largest whole number, never wrapped around into negative steps.
    void hugeSamplesCountAsTheLargestWholeNumber_data()
    {
        // The largest qint64 is about 9.22e18. The first two values pass it on their own; 5e18
        // fits, but two of them make 1e19, so the sum has to be held as well as the single value.
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("1e308") << QList<double> { 1e308 };
        QTest::newRow("9.3e18") << QList<double> { 9.3e18 };
        QTest::newRow("two of 5e18") << QList<double> { 5e18, 5e18 };
    }
    void hugeSamplesCountAsTheLargestWholeNumber()
    {
        QFETCH(QList<double>, values);
        {
            // Opening the store first makes the tables the INSERT below needs, and saves the
            // permission to read.
            HealthStore health;
            health.setAuthorizationStatus(Status::sharingAuthorized);
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(HealthStore::defaultFilePath());
            QVERIFY(db.open());
            QSqlQuery insert(db);
            QVERIFY(insert.prepare(QStringLiteral("INSERT INTO quantities VALUES (?, 'steps', ?, ?, ?)")));
            for (qsizetype i = 0; i < values.size(); ++i) {
                insert.addBindValue(QStringLiteral("S%1").arg(i));
                insert.addBindValue(at(9).toMSecsSinceEpoch());
                insert.addBindValue(at(10).toMSecsSinceEpoch());
                insert.addBindValue(values.at(i));
                QVERIFY(insert.exec());
            }
            // The query has to let go of the connection, and db has to leave its scope, before
            // removeDatabase; otherwise Qt warns that the connection is still in use.
            insert = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        const qint64 top = std::numeric_limits<qint64>::max();
        HealthStore health;
        QCOMPARE(health.stepCount(kDay, kDay.addDays(1)), top);
        // The list holds the edges between days, so three edges give two counts: none for the day
        // before, the held maximum for kDay.
        QCOMPARE(health.stepCounts({ kDay.addDays(-1), kDay, kDay.addDays(1) }), (QList<qint64> { 0, top }));
    }

    // A health file made by another program is looked at without being changed: not its
    // bytes, its journal mode, its permissions, nor a file beside it. A file the app made
    // (some of its tables, nothing else) is still taken up.
    void foreignFilesAreLeftAsTheyAre_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("ours");
        const QString settings = QStringLiteral("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT)");
        const QString quantities = QStringLiteral(
            "CREATE TABLE quantities (id TEXT PRIMARY KEY, kind TEXT NOT NULL, start INTEGER NOT NULL, "
            "end INTEGER NOT NULL, value REAL NOT NULL)");
        const QString meals = QStringLiteral("CREATE TABLE meals (name TEXT, kcal INTEGER)");
        const QString soup = QStringLiteral("INSERT INTO meals VALUES ('soup', 120)");
        // Shares a table name with the app but not its columns, so a check of names alone would
        // take this file for the app's.
        const QString daily = QStringLiteral("CREATE TABLE quantities (day TEXT, total INTEGER)");
        const QString day = QStringLiteral("INSERT INTO quantities VALUES ('2026-05-04', 9000)");
        QTest::newRow("other tables only") << QStringList { meals, soup } << false;
        QTest::newRow("the app's table names with other columns") << QStringList { daily, day } << false;
        QTest::newRow("the app's tables and another one")
            << QStringList { settings, quantities, meals } << false;
        QTest::newRow("an older file of the app's, without workouts")
            << QStringList { settings, quantities } << true;
    }
    void foreignFilesAreLeftAsTheyAre()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, ours);
        const QString folder = m_root->path() + QStringLiteral("/other");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Health.sqlite");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            for (const QString &statement : statements)
                QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        // Readable by others on purpose: if the store tightened the permissions of a foreign file,
        // the check at the end would show it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const auto bytes = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        // Listed before the store opens the file, hidden entries included, so a journal left
        // beside it would stand out.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        if (!ours)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another layout.*left as it is"));
        {
            // The block closes the store before anything is compared, so changes made on closing
            // would be noticed too.
            HealthStore health(path);
            QCOMPARE(health.isHealthDataAvailable(), ours);
            QCOMPARE(health.recordSteps(at(9), at(10), 1200), ours);
        }
        if (ours) {
            HealthStore reopened(path);
            reopened.setAuthorizationStatus(Status::sharingAuthorized);
            QCOMPARE(reopened.stepCount(kDay, kDay.addDays(1)), 1200);
            // The file came without a workouts table, and reading workouts still gives an empty
            // list.
            QCOMPARE(reopened.workouts(kDay, kDay.addDays(1)), QList<HealthWorkout> {});
            return;
        }
        QVERIFY(bytes() == before);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadOwner),
            QFile::ReadOther | QFile::ReadOwner);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
    }

    void unopenableFileIsEmpty()
    {
        // The store does not make the missing folders, so the database cannot be created; calls
        // then answer false or 0.
        HealthStore health(m_root->path() + QStringLiteral("/missing/folder/Health.sqlite"));
        QVERIFY(!health.isHealthDataAvailable());
        QVERIFY(!health.recordSteps(at(1), at(2), 5));
        QCOMPARE(health.stepCount(kDay, kDay.addDays(1)), 0);
    }
};

QTEST_GUILESS_MAIN(TestHealthStore)
#include "tst_healthstore.moc"
