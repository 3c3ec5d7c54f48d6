// Five weeks of step samples (one a minute, about 50,000 rows) and a day's workouts, read
// from the health store and summed per day through the health repository, against the
// same sums by one GROUP BY through the bare SQLite C API on the same file. Prints both
// times and their ratio (goal: at most 1.5). With BRIVO_BENCH_QUICK=1, one round.
#include "activity/HealthDataRepository.h"
#include "bench/BenchMode.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// The window is today plus the 34 days before it, which is why both sides start at addDays(1 -
// kDays). With the clock at 14 December 2026 that is midnight of 10 November.
constexpr int kDays = 35;
const int kRounds = BenchSupport::scaled(30);

// The HealthStore is built and destroyed first because the inserts below need its tables in a new
// file. The rows then go in over a direct connection of their own.
void fill(const QString &path, const Clock &clock)
{
    {
        HealthStore store(path);
        store.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(path);
    db.open();
    // One transaction spans both inserts loops; otherwise SQLite would commit after each of the
    // roughly 50,000 rows.
    db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO quantities VALUES (?, 'steps', ?, ?, ?)"));
    const QTimeZone zone = clock.timeZone();
    const QDate today = clock.now().toTimeZone(zone).date();
    const qint64 first = today.addDays(1 - kDays).startOfDay(zone).toMSecsSinceEpoch();
    const qint64 last = clock.now().toMSecsSinceEpoch();
    int n = 0;
    // Samples are back to back and stop before the clock's now: 34 days of 1440 plus 22 hours of
    // 60 give 50,280 rows. The value n % 90 is a whole number from 0 to 89, so the sums stay exact
    // in a double and survive the cast to qint64.
    for (qint64 t = first; t < last; t += 60000, ++n) {
        query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        query.addBindValue(t);
        query.addBindValue(t + 60000);
        query.addBindValue(double(n % 90));
        query.exec();
    }
    QSqlQuery workouts(db);
    workouts.prepare(QStringLiteral("INSERT INTO workouts VALUES (?, ?, ?, ?, ?)"));
    // Six half-hour workouts start on the hour from 00:00 to 05:00 today, with energies 250 to
    // 255, which add 1515 to the total.
    for (int i = 0; i < 6; ++i) {
        const qint64 start = today.startOfDay(zone).toMSecsSinceEpoch() + i * 3600000LL;
        workouts.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        workouts.addBindValue(QStringLiteral("running"));
        workouts.addBindValue(start);
        workouts.addBindValue(start + 1800000);
        workouts.addBindValue(250.0 + i);
        workouts.exec();
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    QTextStream(stdout) << n << " step samples" << Qt::endl;
}

// The vector is taken by value, so sorting leaves the caller's order alone. It must not be empty.
// With an even count the upper middle is returned: 30 rounds give index 15.
qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Health.sqlite"));
    const QTimeZone zone("Europe/Berlin");
    // A fixed moment makes the window and the row count the same in each run. Berlin does not
    // change its clocks between 10 November and 14 December, so each day here is exactly 24 hours
    // long.
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(22, 0), zone), zone);
    fill(path, clock);

    // Ours: the repository over the health store.
    HealthStore store(path);
    HKHealthDataRepository repository(&store, &clock);
    qint64 oursTotal = 0;
    std::vector<qint64> ours;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const DailySteps steps = repository.stepCountNow(kDays);
        const QList<Exercise> exercises = repository.exercisesNow(clock.now());
        // The time is taken before the results are added up, so it covers the two repository calls
        // alone.
        ours.push_back(timer.nsecsElapsed());
        // Starting from zero in each round leaves one round's sum at the end, the figure that
        // floorTotal must match.
        oursTotal = 0;
        for (const qint64 count : steps)
            oursTotal += count;
        for (const Exercise &e : exercises)
            oursTotal += e.calories();
    }

    // The floor: one GROUP BY over the window and one workout select, bare C API.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QDate today = clock.now().toTimeZone(zone).date();
    const qint64 windowStart = today.addDays(1 - kDays).startOfDay(zone).toMSecsSinceEpoch();
    // The upper bound is the next midnight and is exclusive, so the whole of today counts.
    const qint64 windowEnd = today.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
    const qint64 dayStart = today.startOfDay(zone).toMSecsSinceEpoch();
    qint64 floorTotal = 0;
    std::vector<qint64> floor;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt *stmt = nullptr;
        // Preparing inside the timed round charges SQL parsing to the floor as well. ?1 appears
        // twice but is bound once; a sample at midnight of 11 November is 86,400,000 ms after it
        // and falls in day 1.
        sqlite3_prepare_v2(db,
            "SELECT (start - ?1) / 86400000 AS day, TOTAL(value) FROM quantities "
            "WHERE kind = 'steps' AND start >= ?1 AND start < ?2 GROUP BY day",
            -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, windowStart);
        sqlite3_bind_int64(stmt, 2, windowEnd);
        qint64 total = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            total += qint64(sqlite3_column_double(stmt, 1));
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(db,
            "SELECT id, activityType, start, end, energy FROM workouts WHERE start >= ? AND start < ? "
            "ORDER BY start, id",
            -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, dayStart);
        sqlite3_bind_int64(stmt, 2, dayStart + 86400000);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            total += qint64(sqlite3_column_double(stmt, 4));
        sqlite3_finalize(stmt);
        floor.push_back(timer.nsecsElapsed());
        floorTotal = total;
    }
    sqlite3_close(db);

    const double oursUs = median(ours) / 1000.0;
    const double floorUs = median(floor) / 1000.0;
    QTextStream out(stdout);
    out << "health steps and workouts: repository " << oursUs << " us, bare SQLite GROUP BY " << floorUs
        << " us, ratio " << oursUs / floorUs << " (goal <= 1.5)" << Qt::endl;
    if (oursTotal != floorTotal)
        out << "sums differ: " << oursTotal << " against " << floorTotal << Qt::endl;
    // Differing sums mean the two sides did not read the same data, so the exit status is 1 even
    // though the times have been printed.
    return oursTotal == floorTotal ? 0 : 1;
}
