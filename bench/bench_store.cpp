// Store timings on five years of entries (about 20 foods and 2 exercises a day):
// fetching one day's foods and exercises, and adding one food. The day's foods and the
// added food are each set against a floor on the same connection in the same run: plain
// prepared SQL that reads the same rows straight into records, or inserts the same row,
// without the context, its column tables or its change tracking. The ratios are printed
// at the end.
#include "platform/Clock.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/IngredientsTransformer.h"
#include "store/Persistence.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kDays = 5 * 365 + 1;
constexpr int kFoodsPerDay = 20;
constexpr int kExercisesPerDay = 2;
const QDate kFirstDay(2021, 12, 14);

PersistenceController *g_store = nullptr;

PersistenceController &store()
{
    return *g_store;
}

ManagedObjectContext &context()
{
    return store().viewContext();
}

Food makeFood(const QDateTime &date, int n)
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = date;
    food.name = QStringLiteral("Meal %1").arg(n);
    food.carbs = 30 + n % 7;
    food.protein = 10 + n % 5;
    food.fats = 8 + n % 3;
    food.servingCalories = 250 + n % 11;
    food.quantity = 1;
    food.healthRating = HealthRating { 6, QStringLiteral("tip one"), QStringLiteral("tip two"),
        QStringLiteral("tip three") };
    food.ingredients
        = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("rice"), 3, 40, 1, 180, true },
              { QUuid::createUuid(), QStringLiteral("beans"), 7, 20, 1, 120, true } };
    return food;
}

void fill(ManagedObjectContext &context)
{
    for (int day = 0; day < kDays; ++day) {
        const QDateTime start(kFirstDay.addDays(day), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kFoodsPerDay; ++i) {
            auto row = context.insertNew<FoodEntity>();
            const Food food = makeFood(start.addSecs(3600 + i * 2400), i);
            FoodActionsCoreData::writeCommon(*row, food);
            EntityConversions::writeIngredients(*row, food.ingredients);
        }
        for (int i = 0; i < kExercisesPerDay; ++i) {
            auto row = context.insertNew<ExerciseEntity>();
            row->id = QUuid::createUuid();
            row->date = start.addSecs(7 * 3600 + i * 36000);
            row->name = QStringLiteral("Run");
            row->type = QStringLiteral("running");
            row->duration = 30;
            row->met = 9.5;
            row->weight = 70;
            row->intensity = 0.5;
        }
        if (day % 50 == 49 || day == kDays - 1)
            context.save();
    }
}

FetchRequest dayRequest(const FetchRequest &base, const QDate &day)
{
    FetchRequest request = base;
    const QDateTime start(day, QTime(0, 0), Qt::UTC);
    request.where(QStringLiteral("date"), start, Condition::GreaterOrEqual)
        .where(QStringLiteral("date"), start.addDays(1), Condition::Less)
        .sortedBy(QStringLiteral("date"));
    return request;
}

void BM_FetchDayFoods(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const QDate day = kFirstDay.addDays((n++ * 37) % kDays);
        const auto foods = EntityConversions::foods(
            context().fetch<FoodEntity>(dayRequest(FoodEntity::fetchRequest(), day)));
        if (foods.size() != kFoodsPerDay)
            state.SkipWithError("wrong number of foods");
        benchmark::DoNotOptimize(foods);
    }
}
BENCHMARK(BM_FetchDayFoods)->Unit(benchmark::kMicrosecond);

// The floor of a day's foods: one prepared query, columns read by their known positions
// straight into records.
void BM_FetchDayFoodsFloor(benchmark::State &state)
{
    QSqlQuery query(context().database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT barcode, bookmarkedDate, carbs, date, fats, ethanolCarbRatio, id, image, ingredients, "
            "isBookmarked, isOriginal, name, protein, quantity, rating, servingCalories, tip1, tip2, tip3, "
            "originalId FROM FoodEntity WHERE date >= ? AND date < ? ORDER BY date ASC, pk ASC"))) {
        state.SkipWithError(qPrintable(query.lastError().text()));
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QDate day = kFirstDay.addDays((n++ * 37) % kDays);
        const QDateTime start(day, QTime(0, 0), Qt::UTC);
        query.bindValue(0, start.toMSecsSinceEpoch());
        query.bindValue(1, start.addDays(1).toMSecsSinceEpoch());
        query.exec();
        QList<Food> foods;
        while (query.next()) {
            Food food;
            food.barcode = StoreValue::toText(query.value(0));
            food.bookmarkedDate = StoreValue::toDate(query.value(1));
            food.carbs = query.value(2).toLongLong();
            food.date = *StoreValue::toDate(query.value(3));
            food.fats = query.value(4).toLongLong();
            food.ethanolCarbRatio = EntityConversions::ratioFromStored(query.value(5).toDouble());
            food.id = StoreValue::toUuid(query.value(6)).value_or(QUuid());
            food.image = StoreValue::toText(query.value(7));
            food.ingredients = IngredientsTransformer::fromColumn(query.value(8));
            food.isBookmarked = query.value(9).toLongLong() != 0;
            food.isOriginal = query.value(10).toLongLong() != 0;
            food.name = query.value(11).toString();
            food.protein = query.value(12).toLongLong();
            food.quantity = query.value(13).toDouble();
            food.healthRating
                = HealthRating::fromParts(query.value(14).toInt(), StoreValue::toText(query.value(16)),
                    StoreValue::toText(query.value(17)), StoreValue::toText(query.value(18)));
            food.servingCalories = query.value(15).toLongLong();
            food.originalId = StoreValue::toUuid(query.value(19));
            foods.append(std::move(food));
        }
        query.finish();
        if (foods.size() != kFoodsPerDay)
            state.SkipWithError("wrong number of foods");
        benchmark::DoNotOptimize(foods);
    }
}
BENCHMARK(BM_FetchDayFoodsFloor)->Unit(benchmark::kMicrosecond);

void BM_FetchDayExercises(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const QDate day = kFirstDay.addDays((n++ * 37) % kDays);
        const auto exercises = EntityConversions::exercises(
            context().fetch<ExerciseEntity>(dayRequest(ExerciseEntity::fetchRequest(), day)),
            store().clock());
        if (exercises.size() != kExercisesPerDay)
            state.SkipWithError("wrong number of exercises");
        benchmark::DoNotOptimize(exercises);
    }
}
BENCHMARK(BM_FetchDayExercises)->Unit(benchmark::kMicrosecond);

void BM_FetchDayFoodsAndExercises(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const QDate day = kFirstDay.addDays((n++ * 37) % kDays);
        const auto foods = EntityConversions::foods(
            context().fetch<FoodEntity>(dayRequest(FoodEntity::fetchRequest(), day)));
        const auto exercises = EntityConversions::exercises(
            context().fetch<ExerciseEntity>(dayRequest(ExerciseEntity::fetchRequest(), day)),
            store().clock());
        benchmark::DoNotOptimize(foods);
        benchmark::DoNotOptimize(exercises);
    }
}
BENCHMARK(BM_FetchDayFoodsAndExercises)->Unit(benchmark::kMicrosecond);

// Adding one food: one transaction, and the change it announces.
void BM_AddFood(benchmark::State &state)
{
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    int n = 0;
    for (auto _ : state)
        FoodActionsCoreData::addFood(store(), makeFood(today, n++));
}
BENCHMARK(BM_AddFood)->Unit(benchmark::kMicrosecond);

// The cost of durable saves: adding one food as above, but with the store's commits
// waiting only for the operating system (synchronous=NORMAL), which a power loss can
// undo. The store itself commits with FULL; wall time shows what the disk wait costs.
void BM_AddFoodDurable(benchmark::State &state)
{
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    int n = 0;
    for (auto _ : state)
        FoodActionsCoreData::addFood(store(), makeFood(today, n++));
}
BENCHMARK(BM_AddFoodDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AddFoodNormalSync(benchmark::State &state)
{
    QSqlQuery pragma(context().database());
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    int n = 0;
    for (auto _ : state)
        FoodActionsCoreData::addFood(store(), makeFood(today, n++));
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}
BENCHMARK(BM_AddFoodNormalSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of adding one food: the same row inserted by one prepared statement in its
// own transaction.
void BM_AddFoodFloor(benchmark::State &state)
{
    QSqlDatabase db = context().database();
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO FoodEntity (barcode, bookmarkedDate, carbs, date, fats, ethanolCarbRatio, id, "
            "image, ingredients, isBookmarked, isOriginal, name, protein, quantity, rating, servingCalories, "
            "tip1, tip2, tip3, originalId) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
        state.SkipWithError(qPrintable(insert.lastError().text()));
        return;
    }
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    int n = 0;
    for (auto _ : state) {
        const Food food = makeFood(today, n++);
        db.transaction();
        const QVariantList values { StoreValue::fromText(food.barcode), StoreValue::fromDate(std::nullopt),
            qlonglong(food.carbs), StoreValue::fromDate(food.date), qlonglong(food.fats),
            EntityConversions::storedRatio(food.ethanolCarbRatio), StoreValue::fromUuid(food.id),
            StoreValue::fromText(food.image), IngredientsTransformer::encode(*food.ingredients), 0LL, 1LL,
            food.name, qlonglong(food.protein), food.quantity, qlonglong(food.healthRating->rating),
            qlonglong(food.servingCalories), food.healthRating->tip1, food.healthRating->tip2,
            food.healthRating->tip3, StoreValue::fromUuid(std::nullopt) };
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec() || !db.commit())
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_AddFoodFloor)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and keeps each one's CPU time per iteration for the ratios (the
// machine may be busy with other work; CPU time is what the store itself spends).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
                wallTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    void printRatio(const char *label, const std::string &measured, const std::string &floor) const
    {
        const auto m = times.find(measured);
        const auto f = times.find(floor);
        if (m == times.end() || f == times.end() || f->second <= 0)
            return;
        std::printf("%s, CPU time: store %.1f us, floor %.1f us, ratio %.2f\n", label, m->second, f->second,
            m->second / f->second);
    }

    void printWallRatio(const char *label, const std::string &measured, const std::string &floor) const
    {
        const auto m = wallTimes.find(measured);
        const auto f = wallTimes.find(floor);
        if (m == wallTimes.end() || f == wallTimes.end() || f->second <= 0)
            return;
        std::printf("%s, wall time: store %.1f us, floor %.1f us, ratio %.2f\n", label, m->second, f->second,
            m->second / f->second);
    }

    std::map<std::string, double> times;
    std::map<std::string, double> wallTimes;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));

    PersistenceController controller(QStringLiteral("group.com.ostrel.Brivo"));
    g_store = &controller;
    fill(controller.viewContext());
    controller.viewContext().reset();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("one day's foods", "BM_FetchDayFoods", "BM_FetchDayFoodsFloor");
    reporter.printRatio("adding one food", "BM_AddFood", "BM_AddFoodFloor");
    reporter.printWallRatio("adding one food, durable (FULL) vs NORMAL sync", "BM_AddFoodDurable/real_time",
        "BM_AddFoodNormalSync/real_time");
    benchmark::Shutdown();
    g_store = nullptr;
    return 0;
}
