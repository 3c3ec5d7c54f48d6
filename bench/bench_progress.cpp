// Progress tab on five years of entries (36,520 foods, 1,800 weight entries): the
// weekly nutrition summary of one week and the weight chart's points over all time,
// each against the same figures from one SQL query in the bare SQLite C API, in the
// same run. Prints the medians and their ratio. With BRIVO_BENCH_QUICK=1, forty days of
// entries and one run of each.
#include "bench/BenchMode.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/InfoDataViewModel.h"
#include "progress/WeightGraphModel.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const int kDays = BenchSupport::scaled(5 * 365 + 1, 40);
constexpr int kFoodsPerDay = 20;
// One weight entry a day, so this must not exceed kDays, or fill would write fewer than the
// constant says.
const int kWeights = BenchSupport::scaled(1800, 40);
const QDate kFirstDay(2021, 12, 14);
// 23:00 on the last filled day: 13 December 2026 in a full run, 22 January 2022 in a quick one. It
// is built from the two constants above it, so it has to stay below them. UTC makes each day
// exactly 86,400,000 ms, which the weekly SQL relies on.
const QDateTime kNow(kFirstDay.addDays(kDays - 1), QTime(23, 0), QTimeZone::utc());

// Foods run forwards from the first day, while weight entries run backwards from the last. Both
// come from the same loop, so day means a different date for each.
void fill(ManagedObjectContext &context)
{
    for (int day = 0; day < kDays; ++day) {
        const QDateTime start(kFirstDay.addDays(day), QTime(0, 0), QTimeZone::utc());
        for (int i = 0; i < kFoodsPerDay; ++i) {
            Food food;
            food.id = QUuid::createUuid();
            food.date = start.addSecs(3600 + i * 2400);
            food.name = QStringLiteral("Meal %1").arg(i);
            food.carbs = 30 + i % 7;
            food.protein = 10 + i % 5;
            food.fats = 8 + i % 3;
            food.servingCalories = 250 + i % 11;
            // The quantity cycles through 1, 1.5 and 2, so fractions appear and the per-entry
            // rounding makes a difference.
            food.quantity = 1 + (i % 3) * 0.5;
            // The last value of the sauce is false for i = 0, 4, 8, 12 and 16. Five of the twenty
            // foods a day therefore have an ingredient to be taken out of the totals.
            food.ingredients = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("rice"), 3, 40,
                                                           1, 180, true },
                { QUuid::createUuid(), QStringLiteral("sauce"), 1, 6, 4, 55, i % 4 != 0 } };
            auto row = context.insertNew<FoodEntity>();
            FoodActionsCoreData::writeCommon(*row, food);
            EntityConversions::writeIngredients(*row, food.ingredients);
        }
        if (day < kWeights) {
            auto row = context.insertNew<WeightLogEntity>();
            row->id = QUuid::createUuid();
            // Two hours before kNow, so 21:00 on each day.
            row->date = kNow.addDays(-day).addSecs(-7200);
            row->weight = 160 + day % 30;
            // Every fifth entry is metric, 360 of 1800, so both sides have to convert some weights
            // to pounds.
            row->measurementType = day % 5 == 0 ? QStringLiteral("metric") : QStringLiteral("imperial");
        }
        // Saves in batches of 50 days; the second condition catches the days after the last full
        // batch.
        if (day % 50 == 49 || day == kDays - 1)
            context.save();
    }
}

// Runs the work and returns the middle time in microseconds. Callers pass the full count, which is
// scaled down here, so they must not scale it themselves. The work runs at least once, and callers
// read results from variables that its last run has set.
double medianMicros(int runs, const std::function<void()> &work)
{
    runs = BenchSupport::scaled(runs);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One week's days (and the week before) summed in SQL, with the same per-entry rounding
// and the same removal of ingredients that are not counted.
const char *kWeeklySql = R"(
SELECT (date - ?1 + 7 * 86400000) / 86400000 - 7 AS day, SUM(kcal), SUM(p), SUM(c), SUM(f), COUNT(*) FROM (
  SELECT date,
    MAX(0, ROUND(quantity * servingCalories - quantity * IFNULL((SELECT SUM(json_extract(value, '$.calories'))
      FROM json_each(CAST(ingredients AS TEXT)) WHERE json_extract(value, '$.isAdded') = 0), 0))) AS kcal,
    MAX(0, ROUND(quantity * protein - quantity * IFNULL((SELECT SUM(json_extract(value, '$.protein'))
      FROM json_each(CAST(ingredients AS TEXT)) WHERE json_extract(value, '$.isAdded') = 0), 0))) AS p,
    MAX(0, ROUND(quantity * carbs - quantity * IFNULL((SELECT SUM(json_extract(value, '$.carbs'))
      FROM json_each(CAST(ingredients AS TEXT)) WHERE json_extract(value, '$.isAdded') = 0), 0))) AS c,
    MAX(0, ROUND(quantity * fats - quantity * IFNULL((SELECT SUM(json_extract(value, '$.fats'))
      FROM json_each(CAST(ingredients AS TEXT)) WHERE json_extract(value, '$.isAdded') = 0), 0))) AS f
  FROM FoodEntity WHERE date >= ?2 AND date < ?3)
GROUP BY day ORDER BY day)";

// Every weight entry in pounds (the nearest whole pound of one kept in kilograms), oldest first.
const char *kWeightsSql = R"(
SELECT date, CASE WHEN measurementType = 'imperial' THEN weight ELSE CAST(ROUND(weight * 2.20462) AS INTEGER) END
FROM WeightLogEntity WHERE id IS NOT NULL AND date IS NOT NULL ORDER BY date)";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    QTextStream out(stdout);

    PersistenceController controller(QStringLiteral("group.bench"), false);
    Shared<PersistenceController>::set(&controller);
    fill(controller.viewContext());
    // The last day of fill has already saved, so no rows are waiting to be written at this point.
    controller.viewContext().reset();
    Preferences preferences;
    // The weights query gives pounds, so the preference has to be imperial for the chart's figures
    // to match it.
    preferences.setMeasurementType(MeasurementType::imperial);

    // The models get the same moment that weekStart is computed from below, so both sides pick the
    // same week whatever the real date is.
    FixedClock clock(kNow, QTimeZone::utc());
    // The models print their diagnostic lines; keep the figures readable.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << message << Qt::endl;
    });

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(controller.storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        out << "cannot open the store with SQLite" << Qt::endl;
        return 1;
    }
    sqlite3_stmt *weekly = nullptr;
    sqlite3_stmt *weights = nullptr;
    sqlite3_prepare_v2(db, kWeeklySql, -1, &weekly, nullptr);
    sqlite3_prepare_v2(db, kWeightsSql, -1, &weights, nullptr);
    // SQLite leaves the statement null when it cannot prepare the text, so this test covers both
    // queries. It also catches a library without the JSON functions the weekly query uses.
    if (!weekly || !weights) {
        out << "cannot prepare: " << sqlite3_errmsg(db) << Qt::endl;
        return 1;
    }

    const QDate weekStart = WeekCalendar::weekStart(kNow, QTimeZone::utc());
    const qint64 start = weekStart.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch();
    qint64 sqlWeekTotal = 0;
    const double sqlWeekly = medianMicros(200, [&] {
        sqlite3_reset(weekly);
        // Parameter 1 is the start of this week; 2 and 3 bound the two weeks read, the end being
        // exclusive. The query adds seven days before dividing because integer division rounds
        // towards zero: noon of the day before gives 6 - 7 = -1, where a plain division would give
        // 0 and count it in this week.
        sqlite3_bind_int64(weekly, 1, start);
        sqlite3_bind_int64(weekly, 2, start - 7 * 86400000LL);
        sqlite3_bind_int64(weekly, 3, start + 7 * 86400000LL);
        qint64 total = 0;
        while (sqlite3_step(weekly) == SQLITE_ROW) {
            // Days -7 to -1 belong to the week before. Their rows are still computed and stepped
            // over, but the total compared with the model covers this week alone.
            if (sqlite3_column_int64(weekly, 0) >= 0)
                total += sqlite3_column_int64(weekly, 1);
        }
        sqlWeekTotal = total;
    });

    // The model is built outside the timed part, so its construction does not count and each run
    // repeats the fetch on the same object.
    InfoDataViewModel weeklyModel(&controller, &clock);
    const double oursWeekly = medianMicros(200, [&] { weeklyModel.fetchWeeklyData(); });
    // Equal totals show that both sides applied the same rounding and the same removal of
    // ingredients; otherwise the ratio would compare different work.
    if (weeklyModel.weeklyData()->totalCalories != sqlWeekTotal) {
        out << "weekly totals differ: " << weeklyModel.weeklyData()->totalCalories << " against "
            << sqlWeekTotal << Qt::endl;
        return 1;
    }

    qint64 sqlLast = 0;
    int sqlCount = 0;
    const double sqlWeights = medianMicros(50, [&] {
        sqlite3_reset(weights);
        std::vector<std::pair<qint64, qint64>> points;
        // Reserving up front keeps vector growth out of the reference time.
        points.reserve(kWeights);
        while (sqlite3_step(weights) == SQLITE_ROW)
            points.emplace_back(sqlite3_column_int64(weights, 0), sqlite3_column_int64(weights, 1));
        sqlCount = int(points.size());
        // The rows come oldest first, so the last point is the newest entry.
        sqlLast = points.empty() ? 0 : points.back().second;
    });

    DefaultWeightLogsViewModel weightModel(&controller, &preferences, &clock);
    // 10,000 days reach further back than the oldest of the 1800 entries, so the range filter
    // drops none of them.
    weightModel.setWeightDays(10000);
    WeightGraphModel graph(&clock);
    QList<QPointF> line;
    // The timed part is the full path to the chart: fetch the entries, hand over the logs and the
    // filtered entries, then compute the line's points.
    const double oursWeights = medianMicros(50, [&] {
        weightModel.performFetch();
        graph.setLogs(weightModel.logs());
        graph.setFilteredByDate(weightModel.filteredByDate());
        line = graph.linePoints();
    });
    // The newest entry is day 0, a metric 160, which the query turns into 160 * 2.20462 = 352.74,
    // rounded to 353. The model's last log has to plot at that same value, and the line needs one
    // point per row.
    if (line.size() != sqlCount || WeightGraphModel::plotted(weightModel.logs().last(), false) != sqlLast) {
        out << "weight points differ: " << line.size() << " against " << sqlCount << Qt::endl;
        return 1;
    }

    // Both statements are finalized first, since sqlite3_close will not close a connection that
    // still has open ones.
    sqlite3_finalize(weekly);
    sqlite3_finalize(weights);
    sqlite3_close(db);

    out << "Weekly summary (one week against the week before): " << QString::number(oursWeekly, 'f', 0)
        << " us, SQLite C API " << QString::number(sqlWeekly, 'f', 0) << " us, ratio "
        << QString::number(oursWeekly / sqlWeekly, 'f', 2) << " (goal <= 2)" << Qt::endl;
    out << "Weight chart points (" << sqlCount
        << " entries, all time): " << QString::number(oursWeights, 'f', 0) << " us, SQLite C API "
        << QString::number(sqlWeights, 'f', 0) << " us, ratio "
        << QString::number(oursWeights / sqlWeights, 'f', 2) << " (goal <= 2)" << Qt::endl;
    // The controller is a local object, so the shared pointer is cleared before it is destroyed.
    Shared<PersistenceController>::set(nullptr);
    return 0;
}
