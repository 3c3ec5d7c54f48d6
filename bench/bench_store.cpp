// Store timings on five years of entries (20 foods a day, 36,520 foods), each set against
// its reference in the same run and printed with the ratio:
// - one day's, one week's and one month's foods read into records, against the same SQL
//   (taken from the store's own connection) stepped through the bare SQLite C API on its
//   own connection to the same file, every column read with its sqlite3_column_* call;
// - the streak rebuild's read (every food's date and the days they give), against the
//   same SQL stepped bare; its goal is an absolute 20 ms;
// - a first start that rebuilds the streak days: opening the store and asking for the
//   rebuild (what stands before the first frame), against a bare open that runs the same
//   statements the store opens with; the whole rebuild's time is printed beside it;
// - adding one food with the store's durability setting, against the same INSERT in its
//   own transaction on a bare connection with the same setting.
// Figures are medians of alternating runs: reads in the thread's CPU time (a busy machine
// would otherwise mostly measure the wait for a core), the first start and the add in
// wall time (they wait for a worker thread and for the disk).
// The store file is used as the app uses it: one store open on it at a time (the first
// starts open theirs while the bench's own is closed), bare connections only read it, and
// the bare add writes to a copy of it. With BRIVO_BENCH_QUICK=1, forty days and one round.
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"
#include "store/StreakDaysSync.h"

#include "bench/BenchMode.h"
#include "bench/SampleFood.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <time.h>
#include <vector>

namespace {

const int kDays = BenchSupport::scaled(5 * 365 + 1, 40);
constexpr int kFoodsPerDay = 20;
const QDate kFirstDay(2021, 12, 14);

void fill(ManagedObjectContext &context)
{
    for (int day = 0; day < kDays; ++day) {
        const QDateTime start(kFirstDay.addDays(day), QTime(0, 0), Qt::LocalTime);
        for (int i = 0; i < kFoodsPerDay; ++i) {
            auto row = context.insertNew<FoodEntity>();
            const Food food = BenchSupport::sampleFood(start.addSecs(3600 + i * 2400), i, false);
            FoodActionsCoreData::writeCommon(*row, food);
            EntityConversions::writeIngredients(*row, food.ingredients);
        }
        if (day % 100 == 99 || day == kDays - 1)
            context.save();
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The calling thread's CPU time in nanoseconds: on a busy machine, what the reads
// themselves cost, without the time the thread waits for a core.
qint64 threadCpuNanos()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

enum class Timing { Cpu, Wall };

// Microseconds per call of each side, medians over rounds that alternate the sides.
std::pair<double, double> alternate(Timing timing, int rounds, int calls, const std::function<void(int)> &app,
    const std::function<void(int)> &reference)
{
    std::vector<double> a, r;
    int n = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool isApp : { true, false }) {
            QElapsedTimer timer;
            timer.start();
            const qint64 cpu = threadCpuNanos();
            for (int i = 0; i < calls; ++i)
                (isApp ? app : reference)(n + i);
            const qint64 spent = timing == Timing::Cpu ? threadCpuNanos() - cpu : timer.nsecsElapsed();
            (isApp ? a : r).push_back(double(spent) / 1000.0 / calls);
        }
        n += calls;
    }
    return { median(a), median(r) };
}

QString formatTime(double us)
{
    if (us >= 1000.0)
        return QString::number(us / 1000.0, 'f', 2) + QStringLiteral(" ms");
    return QString::number(us, 'f', 1) + QStringLiteral(" µs");
}

void printRow(const char *measure, double app, double reference, const char *goal)
{
    std::printf("%-58s app %10s   reference %10s   ratio %5.2f   goal %s\n", measure,
        qUtf8Printable(formatTime(app)), qUtf8Printable(formatTime(reference)), app / reference, goal);
    std::fflush(stdout);
}

// A bare connection to path; one that only reads never changes the store's file.
enum class Bare { reads, writes };
sqlite3 *openBare(const QString &path, Bare access)
{
    sqlite3 *db = nullptr;
    const int flags = access == Bare::reads ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qUtf8Printable(path));
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void execBare(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

sqlite3_stmt *prepareBare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    return statement;
}

// The SQL texts the store's connection prepares while f runs.
QList<QByteArray> statementsOf(ManagedObjectContext &context, const std::function<void()> &f)
{
    QList<QByteArray> seen;
    sqlite3 *db = context.connectionHandle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *list, void *statement, void *) {
            static_cast<QList<QByteArray> *>(list)->append(
                sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
            return 0;
        },
        &seen);
    f();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return seen;
}

QByteArray firstStarting(const QList<QByteArray> &statements, const char *prefix)
{
    for (const QByteArray &sql : statements) {
        if (sql.startsWith(prefix))
            return sql;
    }
    qFatal("no statement starting with %s", prefix);
}

// Steps a statement and reads every column of every row with its own call; answers the rows.
int stepAll(sqlite3_stmt *statement, qint64 &sink)
{
    int rows = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                sink += sqlite3_column_int64(statement, i);
                break;
            case SQLITE_FLOAT:
                sink += qint64(sqlite3_column_double(statement, i));
                break;
            case SQLITE_TEXT:
                sink += *sqlite3_column_text(statement, i) + sqlite3_column_bytes(statement, i);
                break;
            case SQLITE_BLOB:
                sink += static_cast<const char *>(sqlite3_column_blob(statement, i))[0]
                    + sqlite3_column_bytes(statement, i);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_reset(statement);
    return rows;
}

struct Setup
{
    QString appGroup;
    std::unique_ptr<PersistenceController> store; // the bench's own, open unless a first start runs
    QString path;
    QString folder; // for the bare add's copy of the store
    qint64 sink = 0;
};

FetchRequest rangeRequest(const QDate &first, int days)
{
    const QDateTime start(first, QTime(0, 0), Qt::LocalTime);
    return FoodEntity::fetchRequest()
        .where(QStringLiteral("date"), start, Condition::GreaterOrEqual)
        .where(QStringLiteral("date"), start.addDays(days), Condition::Less)
        .sortedBy(QStringLiteral("date"));
}

void compareRange(Setup &setup, const char *measure, int days, int rounds, int calls, const char *goal)
{
    ManagedObjectContext &context = setup.store->viewContext();
    const auto firstDay = [days](int n) { return kFirstDay.addDays((n * 37) % (kDays - days)); };
    const auto appRead = [&](int n) {
        const QList<Food> foods = RecordReads::foods(context, rangeRequest(firstDay(n), days));
        if (foods.size() != days * kFoodsPerDay)
            qFatal("%s: %lld foods", measure, qlonglong(foods.size()));
        setup.sink += foods.constFirst().totalCalories();
    };
    const QByteArray sql = firstStarting(statementsOf(context, [&] { appRead(0); }), "SELECT");
    sqlite3 *db = openBare(setup.path, Bare::reads);
    sqlite3_stmt *statement = prepareBare(db, sql);
    const auto bareRead = [&](int n) {
        const QDateTime start(firstDay(n), QTime(0, 0), Qt::LocalTime);
        sqlite3_bind_int64(statement, 1, start.toMSecsSinceEpoch());
        sqlite3_bind_int64(statement, 2, start.addDays(days).toMSecsSinceEpoch());
        if (stepAll(statement, setup.sink) != days * kFoodsPerDay)
            qFatal("%s: bare read found other rows", measure);
    };
    const auto [app, reference] = alternate(
        Timing::Cpu, BenchSupport::scaled(rounds), BenchSupport::scaled(calls, 2), appRead, bareRead);
    printRow(measure, app, reference, goal);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void compareStreakRead(Setup &setup)
{
    const QDate today = kFirstDay.addDays(kDays - 1);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    sqlite3 *db = openBare(setup.path, Bare::reads);
    int days = 0;
    const auto appRead = [&](int) {
        days = int(StreakDaysSync::streakDates(StreakDaysSync::foodDates(db), today, zone).size());
    };
    QList<QByteArray> statements;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *list, void *statement, void *) {
            static_cast<QList<QByteArray> *>(list)->append(
                sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
            return 0;
        },
        &statements);
    appRead(0);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    sqlite3 *bare = openBare(setup.path, Bare::reads);
    sqlite3_stmt *statement = prepareBare(bare, firstStarting(statements, "SELECT"));
    const auto bareRead = [&](int) { stepAll(statement, setup.sink); };
    const auto [app, reference] = alternate(Timing::Cpu, BenchSupport::scaled(7), 1, appRead, bareRead);
    const QByteArray measure = QStringLiteral("all foods' dates, the streak rebuild's read (%L1 rows)")
                                   .arg(kDays * kFoodsPerDay)
                                   .toUtf8();
    printRow(measure.constData(), app, reference, "<= 20 ms");
    std::printf("  (%d streak days found; reading whole rows as before would decode every food)\n", days);
    sqlite3_finalize(statement);
    sqlite3_close(bare);
    sqlite3_close(db);
}

// Empties the streak days as the app's store would, on a store of their own that is
// closed again before the next start.
void clearStreakDays(const QString &appGroup)
{
    PersistenceController store(appGroup);
    ManagedObjectContext &context = store.viewContext();
    for (const auto &day : context.fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest()))
        context.deleteObject(day);
    context.save();
}

// A first start is the app starting on this file: the bench's own store is closed for it,
// as the app's is when it quits, and opened again afterwards. Each round's store is the
// only one open on the file.
void compareFirstStart(Setup &setup)
{
    setup.store.reset();
    std::vector<double> app, full, reference;
    for (int round = 0; round < BenchSupport::scaled(21); ++round) {
        clearStreakDays(setup.appGroup);
        {
            QElapsedTimer timer;
            timer.start();
            PersistenceController store(setup.appGroup);
            store.rebuildStreakDays();
            app.push_back(double(timer.nsecsElapsed()) / 1000.0);
            QEventLoop loop;
            int synced = -1;
            QObject::connect(&store, &PersistenceController::streakDaysSynced, &loop, [&](int days) {
                synced = days;
                loop.quit();
            });
            loop.exec();
            full.push_back(double(timer.nsecsElapsed()) / 1000.0);
            if (synced != kDays)
                qFatal("rebuild wrote %d days", synced);
        }
        {
            // The statements the store runs when it opens, on a bare connection (it only
            // reads; the file is already in write-ahead-log mode).
            QElapsedTimer timer;
            timer.start();
            sqlite3 *db = openBare(setup.path, Bare::writes);
            execBare(db, "PRAGMA journal_mode=WAL");
            execBare(db, "PRAGMA synchronous=FULL");
            execBare(db, "PRAGMA user_version");
            reference.push_back(double(timer.nsecsElapsed()) / 1000.0);
            sqlite3_close(db);
        }
    }
    clearStreakDays(setup.appGroup);
    printRow(
        "first start with streak rebuild: open + rebuild asked", median(app), median(reference), "<= 1.5");
    std::printf("  (the rebuild itself, read in the background and %d rows written: %s from the start)\n",
        kDays, qUtf8Printable(formatTime(median(full))));
    setup.store = std::make_unique<PersistenceController>(setup.appGroup);
}

void compareAddFood(Setup &setup)
{
    ManagedObjectContext &context = setup.store->viewContext();
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    const QByteArray insertSql = firstStarting(
        statementsOf(context,
            [&] { FoodActionsCoreData::addFood(*setup.store, BenchSupport::sampleFood(today, 0, false)); }),
        "INSERT");
    // The bare side adds to a copy of the store (the same rows and indexes): a second
    // writer on the store's own file is another program changing it under the app, which
    // the store refuses to write after.
    const QString copy = setup.folder + QStringLiteral("/reference.sqlite");
    {
        sqlite3 *source = openBare(setup.path, Bare::reads);
        execBare(source, QByteArray("VACUUM INTO '" + copy.toUtf8() + "'").constData());
        sqlite3_close(source);
    }
    sqlite3 *db = openBare(copy, Bare::writes);
    execBare(db, "PRAGMA journal_mode=WAL");
    execBare(db, "PRAGMA synchronous=FULL");
    sqlite3_stmt *insert = prepareBare(db, insertSql);
    const auto appAdd = [&](int n) {
        FoodActionsCoreData::addFood(*setup.store, BenchSupport::sampleFood(today, n, false));
    };
    const auto bareAdd = [&](int n) {
        // The same row's column values, bound as the store binds them.
        const Food food = BenchSupport::sampleFood(today, n, false);
        FoodEntity row;
        FoodActionsCoreData::writeCommon(row, food);
        EntityConversions::writeIngredients(row, food.ingredients);
        const QVariantList values = row.values();
        execBare(db, "BEGIN");
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (v.isNull())
                sqlite3_bind_null(insert, i + 1);
            else if (v.metaType() == QMetaType::fromType<qlonglong>())
                sqlite3_bind_int64(insert, i + 1, v.toLongLong());
            else if (v.metaType() == QMetaType::fromType<double>())
                sqlite3_bind_double(insert, i + 1, v.toDouble());
            else if (v.metaType() == QMetaType::fromType<QByteArray>())
                sqlite3_bind_blob(insert, i + 1, v.toByteArray().constData(), int(v.toByteArray().size()),
                    SQLITE_TRANSIENT);
            else
                sqlite3_bind_text16(
                    insert, i + 1, v.toString().utf16(), int(v.toString().size() * 2), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("bare insert: %s", sqlite3_errmsg(db));
        sqlite3_reset(insert);
        execBare(db, "COMMIT");
    };
    const auto [app, reference]
        = alternate(Timing::Wall, BenchSupport::scaled(41), BenchSupport::scaled(10, 2), appAdd, bareAdd);
    printRow("adding one food (journal_mode=WAL, synchronous=FULL)", app, reference, "(durability cost)");

    // What waiting for the disk costs: the store's add with synchronous=NORMAL instead.
    QSqlQuery pragma(context.database());
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    std::vector<double> normal;
    const int adds = BenchSupport::scaled(10, 2);
    for (int round = 0; round < BenchSupport::scaled(15); ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < adds; ++i)
            appAdd(i);
        normal.push_back(double(timer.nsecsElapsed()) / 1000.0 / adds);
    }
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    std::printf("  (the same add with synchronous=NORMAL, which a power loss can undo: %s)\n",
        qUtf8Printable(formatTime(median(normal))));
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));

    Setup setup;
    setup.appGroup = QStringLiteral("group.com.ostrel.Brivo");
    setup.store = std::make_unique<PersistenceController>(setup.appGroup);
    fill(setup.store->viewContext());
    setup.store->viewContext().reset();
    setup.path = setup.store->storePath();
    setup.folder = root.path();

    // Arguments pick the rows to run: day, week, month, streak, start, add (all without).
    const QStringList only = app.arguments().mid(1);
    const auto runs = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    std::printf("Store, %s of entries (%d foods), medians of alternating runs\n",
        BenchSupport::quick() ? "forty days" : "five years", kDays * kFoodsPerDay);
    if (runs("day"))
        compareRange(setup, "one day's foods (20 rows)", 1, 41, 200, "<= 1.3");
    if (runs("week"))
        compareRange(setup, "one week's foods (140 rows)", 7, 31, 40, "<= 1.5");
    if (runs("month"))
        compareRange(setup, "one month's foods (600 rows)", 30, 31, 10, "<= 1.5");
    if (runs("streak"))
        compareStreakRead(setup);
    if (runs("start"))
        compareFirstStart(setup);
    if (runs("add"))
        compareAddFood(setup);
    std::printf("(checksum %lld)\n", qlonglong(setup.sink));
    return 0;
}
