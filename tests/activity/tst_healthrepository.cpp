/*
 * Records steps and workouts in a HealthStore, in memory or in a temporary file, and checks what
 * HKHealthDataRepository reports from them. The repository gets plain pointers to the store and
 * the shared fixed clock, so the store is created first and outlives it. Methods ending in Now
 * answer directly, while those taking a callback answer through the event loop. The last test uses
 * no store and drives StepsAndExerciseModel, which turns a permission status into a cover and an
 * action.
 */
#include <QtTest>

#include "activity/HealthDataRepository.h"
#include "activity/StepsAndExerciseModel.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/UrlOpener.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// The health repository over the local health store: the permission states, the step
// windows by day index, a day's workouts as external exercises, and store files that
// cannot be read.
class TestHealthRepository : public QObject
{
    Q_OBJECT

    // 14 December 2026, 15:00 in Berlin.
    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(14, 0), Qt::UTC), QTimeZone("Europe/Berlin") };

    // Counts days back from the clock's date, in the clock's time zone. The earliest day used, 35
    // days back, is 9 November 2026, already in winter time, so no day in these windows is 23 or
    // 25 hours long.
    QDateTime local(int daysAgo, int hour, int minute = 0) const
    {
        return QDateTime(m_clock.date().addDays(-daysAgo), QTime(hour, minute), m_clock.timeZone());
    }

    // Nothing is left on disk. Passing false keeps the status a new store starts with, which the
    // repository reports as notRequested.
    static std::unique_ptr<HealthStore> memoryStore(bool authorised = true)
    {
        auto store = std::make_unique<HealthStore>(QStringLiteral(":memory:"));
        if (authorised)
            store->setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        return store;
    }

private slots:
    // The permission check looks at today and the 13 days before it, so steps 13 days ago give
    // granted and steps 14 days ago give noData. One step is enough.
    void permissionStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("daysAgoWithSteps"); // -1: none
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<QString>("expected");
        const int notDetermined = int(HealthStore::AuthorizationStatus::notDetermined);
        const int authorised = int(HealthStore::AuthorizationStatus::sharingAuthorized);
        const int denied = int(HealthStore::AuthorizationStatus::sharingDenied);
        QTest::newRow("never asked") << notDetermined << 0 << qint64(500) << "notRequested";
        QTest::newRow("asked, no steps") << authorised << -1 << qint64(0) << "noData";
        QTest::newRow("asked, one step today") << authorised << 0 << qint64(1) << "granted";
        QTest::newRow("asked, steps 13 days ago") << authorised << 13 << qint64(40) << "granted";
        QTest::newRow("asked, steps only 14 days ago") << authorised << 14 << qint64(40) << "noData";
        QTest::newRow("refused reads show no data") << denied << 0 << qint64(900) << "noData";
    }
    void permissionStatus()
    {
        QFETCH(int, status);
        QFETCH(int, daysAgoWithSteps);
        QFETCH(qint64, steps);
        auto store = memoryStore(false);
        // The steps go in while sharing is authorised, and the status under test is set
        // afterwards. The never asked and denied rows therefore do have samples in the store, and
        // it is the status that hides them.
        store->setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        if (daysAgoWithSteps >= 0)
            QVERIFY(store->recordSteps(local(daysAgoWithSteps, 9), local(daysAgoWithSteps, 10), steps));
        store->setAuthorizationStatus(HealthStore::AuthorizationStatus(status));
        HKHealthDataRepository repository(store.get(), &m_clock);
        QTEST(repository.permissionStatusNow().text(), "expected");
    }

    // Index 0 is the oldest day and the last index is today, so the index is window length - 1 -
    // days ago. The sample from 13 days ago is at 0 in the 14-day window and at 35 - 1 - 13 = 21
    // in the longer one.
    void stepWindowsByDayIndex()
    {
        auto store = memoryStore();
        QVERIFY(store->recordSteps(local(0, 8), local(0, 9), 1200)); // today
        QVERIFY(store->recordSteps(local(0, 0, 0), local(0, 0, 5), 34)); // first minute of today
        // A sample counts in full for the day it starts in, so all 7 steps go to yesterday
        // although it ends after midnight.
        QVERIFY(store->recordSteps(local(1, 23, 59), local(0, 0, 1), 7)); // starts yesterday
        QVERIFY(store->recordSteps(local(13, 12), local(13, 13), 400));
        QVERIFY(store->recordSteps(local(34, 12), local(34, 13), 55));
        QVERIFY(store->recordSteps(local(35, 12), local(35, 13), 999)); // outside both windows
        HKHealthDataRepository repository(store.get(), &m_clock);

        const DailySteps two = repository.stepCountNow(14);
        // Only three of these days have samples, so the size shows that days without steps are
        // counted too.
        QCOMPARE(two.size(), 14);
        QCOMPARE(two.value(13), qint64(1234));
        QCOMPARE(two.value(12), qint64(7));
        QCOMPARE(two.value(0), qint64(400));
        QCOMPARE(two.value(5), qint64(0));

        const DailySteps five = repository.stepCountNow(35);
        QCOMPARE(five.size(), 35);
        QCOMPARE(five.value(34), qint64(1234));
        QCOMPARE(five.value(33), qint64(7));
        QCOMPARE(five.value(21), qint64(400));
        QCOMPARE(five.value(0), qint64(55));
    }

    void fractionalDaySumIsTruncated()
    {
        // Another tool may write fractional counts; the day's sum is truncated, not each sample.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Health.sqlite"));
        {
            // Opening the store on a new path creates the table that the INSERT below needs.
            HealthStore store(path);
            store.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        }
        {
            // The connection and its query must be out of scope before removeDatabase, or Qt warns
            // that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const double value : { 617.45, 617.45 }) {
                // The values are bound by position: id, start and end in milliseconds since the
                // epoch, then the amount. A change to the table's columns or their order has to be
                // followed here.
                query.prepare(QStringLiteral("INSERT INTO quantities VALUES (?, 'steps', ?, ?, ?)"));
                query.addBindValue(QUuid::createUuid().toString());
                query.addBindValue(local(0, 9).toMSecsSinceEpoch());
                query.addBindValue(local(0, 10).toMSecsSinceEpoch());
                query.addBindValue(value);
                QVERIFY(query.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        HealthStore store(path);
        HKHealthDataRepository repository(&store, &m_clock);
        // The sum is 617.45 + 617.45 = 1234.9. The day's count gives 1234, where rounding would
        // give 1235, while todayStepCountNow keeps the fraction.
        QCOMPARE(repository.stepCountNow(14).value(13), qint64(1234));
        QCOMPARE(repository.todayStepCountNow(), 1234.9);
    }

    // Durations are cut to whole minutes, not rounded to the nearest: 59 s gives 0 and 119 s gives
    // 1.
    void workoutsOfADay_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("59 s") << 59 << qint64(0);
        QTest::newRow("89.5 s rounds to 90") << 0 << qint64(1); // set below in ms
        QTest::newRow("119 s") << 119 << qint64(1);
        QTest::newRow("45 min") << 2700 << qint64(45);
    }
    void workoutsOfADay()
    {
        QFETCH(int, seconds);
        QFETCH(qint64, minutes);
        auto store = memoryStore();
        const QDateTime start = local(0, 7, 30);
        // A value of 0 seconds is a marker for the row that needs half a second: it selects 89500
        // ms, which gives 1 minute.
        const QDateTime end = seconds ? start.addSecs(seconds) : start.addMSecs(89500);
        const QUuid id = QUuid::createUuid();
        QVERIFY(store->recordWorkout({ id, QStringLiteral("cycling"), start, end, 321.9 }));
        HKHealthDataRepository repository(store.get(), &m_clock);
        const QList<Exercise> exercises = repository.exercisesNow(local(0, 20));
        QCOMPARE(exercises.size(), 1);
        const Exercise &e = exercises.first();
        QCOMPARE(e.name, QStringLiteral("Cycling"));
        QCOMPARE(e.duration, minutes);
        QCOMPARE(e.type, ExerciseType::custom);
        QCOMPARE(e.intensity, 0.5);
        QCOMPARE(e.met, 0.0);
        QCOMPARE(e.weight, 0.0);
        QCOMPARE(e.id, id);
        QCOMPARE(e.date, start);
        QCOMPARE(e.source, Exercise::DataSource::external);
        // The recorded 321.9 is truncated to 321, and calories() returns this external figure.
        QCOMPARE(e.externalCalories, std::optional<qint64>(321));
        QCOMPARE(e.calories(), qint64(321));
    }

    // A workout belongs to the day it starts in. Missing energy becomes an optional holding 0, not
    // an empty one, and the activity text passes through the name lookup, so 37 gives Running.
    void workoutDayBoundsAndMissingEnergy()
    {
        auto store = memoryStore();
        // Started 23:50 the day before: not today's, even though it ends today.
        QVERIFY(store->recordWorkout(
            { QUuid::createUuid(), QStringLiteral("37"), local(1, 23, 50), local(0, 0, 30), 200.0 }));
        QVERIFY(store->recordWorkout(
            { QUuid::createUuid(), QStringLiteral("other"), local(0, 6), local(0, 6, 20), std::nullopt }));
        HKHealthDataRepository repository(store.get(), &m_clock);
        const QList<Exercise> today = repository.exercisesNow(local(0, 12));
        QCOMPARE(today.size(), 1);
        QCOMPARE(today.first().name, QStringLiteral("Exercise"));
        QCOMPARE(today.first().externalCalories, std::optional<qint64>(0));
        const QList<Exercise> yesterday = repository.exercisesNow(local(1, 12));
        QCOMPARE(yesterday.size(), 1);
        QCOMPARE(yesterday.first().name, QStringLiteral("Running"));
    }

    // Takes one store from not asked, through asked with nothing recorded, to steps recorded. The
    // callbacks write to local variables, so each answer is waited for before the next step.
    void answersArriveLaterOnTheMainThread()
    {
        auto store = memoryStore(false);
        HKHealthDataRepository repository(store.get(), &m_clock);
        std::optional<PermissionStatus> before;
        repository.getPermissionStatus([&](PermissionStatus status) { before = status; });
        QVERIFY(!before); // never synchronously
        QTRY_VERIFY(before.has_value());
        QCOMPARE(*before, PermissionStatus::refused(PermissionNotGrantedReason::notRequested));

        std::optional<bool> handled;
        repository.requestAuthorization([&](bool ok, std::optional<QString> error) {
            // Set before the check, because a failing QVERIFY returns from the lambda only; the
            // wait below then still ends.
            handled = ok;
            QVERIFY(!error);
        });
        QTRY_VERIFY(handled.has_value());
        QVERIFY(*handled);
        // Asked now, but nothing recorded: the cover offers the folder, not the request.
        std::optional<PermissionStatus> after;
        repository.getPermissionStatus([&](PermissionStatus status) { after = status; });
        QTRY_VERIFY(after.has_value());
        QCOMPARE(*after, PermissionStatus::refused(PermissionNotGrantedReason::noData));

        QVERIFY(store->recordSteps(local(0, 9), local(0, 10), 80));
        std::optional<DailySteps> five;
        repository.getStepCountPastFiveWeeks([&](DailySteps steps) { five = steps; });
        QTRY_VERIFY(five.has_value());
        QCOMPARE(five->value(34), qint64(80));
    }

    // Both rows give a file that exists but cannot serve as a store: 1680 bytes of text, longer
    // than the 100-byte SQLite header, or a valid database whose quantities table has other
    // columns. Empty contents select the sql branch.
    void unreadableStoreFilesReadAsNoData_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("sql");
        QTest::newRow("not a database")
            << QByteArray("this is not SQLite at all, just some text\n").repeated(40) << QString();
        QTest::newRow("another layout")
            << QByteArray() << "CREATE TABLE quantities (day TEXT, total INTEGER)";
    }
    void unreadableStoreFilesReadAsNoData()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, sql);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Health.sqlite"));
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(sql));
            db.close();
        }
        // In the text file row no such connection was added, and removing an unknown name does
        // nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));

        // Must come before the store is opened. It also makes the warning compulsory: the test
        // fails if no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("health data")));
        HealthStore store(path);
        QVERIFY(!store.isHealthDataAvailable());
        HKHealthDataRepository repository(&store, &m_clock);
        QCOMPARE(repository.permissionStatusNow(),
            PermissionStatus::refused(PermissionNotGrantedReason::notRequested));
        // An unreadable store gives no entries at all, unlike a readable one, where days without
        // steps still count towards the size.
        QVERIFY(repository.stepCountNow(35).isEmpty());
        QVERIFY(repository.exercisesNow(local(0, 12)).isEmpty());
        std::optional<QString> error;
        bool done = false;
        repository.requestAuthorization([&](bool ok, std::optional<QString> e) {
            QVERIFY(!ok);
            error = e;
            done = true;
        });
        QTRY_VERIFY(done);
        QCOMPARE(error, std::optional<QString>(QStringLiteral("HealthDataUnavailable")));
    }

    // With notRequested, connectHealth emits requestStepsAccess; with noData it opens the folder
    // holding the health file, so /data/root/Health.sqlite leads to /data/root. An empty path
    // opens nothing.
    void connectCoverAction_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("requests");
        QTest::addColumn<bool>("opensFolder");
        QTest::addColumn<QString>("healthFile");
        const QString file = QStringLiteral("/data/root/Health.sqlite");
        QTest::newRow("not requested") << "notRequested" << true << false << file;
        QTest::newRow("no data") << "noData" << false << true << file;
        // Not the working directory in place of a folder that does not exist.
        QTest::newRow("no data, store kept in memory") << "noData" << false << false << QString();
    }
    void connectCoverAction()
    {
        QFETCH(QString, status);
        QFETCH(bool, requests);
        QFETCH(bool, opensFolder);
        QFETCH(QString, healthFile);
        RecordingUrlOpener opener;
        StepsAndExerciseModel model;
        model.setUrlOpener(&opener);
        model.setHealthFilePath(healthFile);
        model.setPermissionStatus(status);
        QVERIFY(model.coverShown());
        // The spy has to exist before connectHealth is called, as it only counts signals emitted
        // after its creation.
        QSignalSpy asks(&model, &StepsAndExerciseModel::requestStepsAccess);
        model.connectHealth();
        QCOMPARE(asks.count(), requests ? 1 : 0);
        QCOMPARE(opener.requestedUrls(),
            opensFolder ? QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/data/root")) } : QList<QUrl> {});
        model.setPermissionStatus(QStringLiteral("granted"));
        QVERIFY(!model.coverShown());
    }
};

// The core application created here supplies the event loop that the QTRY waits run while answers
// arrive.
QTEST_GUILESS_MAIN(TestHealthRepository)
#include "tst_healthrepository.moc"
