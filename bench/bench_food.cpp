// Food detail and saved-foods timings, each against its floor in the same run:
// - opening the detail page's model for a food with 40 ingredients and toggling each
//   ingredient (reading the four tiles after every toggle), against the same totals
//   recomputed on a plain list (goal: ratio at most 3);
// - loading the saved-foods list with 2,000 saved foods, against reading the same rows
//   with one plain query (goal: under 20 ms).
// With BRIVO_BENCH_QUICK=1, one short run of each.
#include "bench/BenchMode.h"
#include "food/SavedFoodListViewModel.h"
#include "food/SetLogViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/Haptics.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Lets the model make its analytics calls while adding almost nothing to the measured time.
class SilentAnalytics : public AnalyticsClient
{
public:
    void track(const QString &, const QVariantMap &) override { }
    void logScreenView(const QString &) override { }
};

Food bowl()
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = QDateTime::currentDateTime();
    food.name = QStringLiteral("Big bowl");
    food.servingCalories = 2400;
    food.carbs = 300;
    food.protein = 120;
    food.fats = 90;
    food.quantity = 1.5;
    QList<FoodIngredient> list;
    // The flag is false for every seventh ingredient, so 6 of the 40 (0, 7, 14, 21, 28 and 35)
    // start as not added and toggling goes in both directions.
    for (int i = 0; i < 40; ++i)
        list.append({ QUuid::createUuid(), QStringLiteral("Ingredient %1").arg(i), 3 + i % 5, 7 + i % 9,
            2 + i % 4, 60 + i % 13, i % 7 != 0 });
    food.ingredients = list;
    return food;
}

// Best of several runs of f, in nanoseconds per call.
double best(int runs, int calls, const std::function<qint64()> &f, qint64 &sink)
{
    // In a quick run both counts become 1, so f is called once.
    runs = BenchSupport::scaled(runs);
    calls = BenchSupport::scaled(calls);
    double fastest = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The results pile up in sink, which the callers read when printing, so the compiler
        // cannot drop the measured work.
        for (int i = 0; i < calls; ++i)
            sink += f();
        // The fastest run is kept because interruptions by other programs and cold caches only
        // ever add time.
        fastest = std::min(fastest, double(timer.nsecsElapsed()) / calls);
    }
    return fastest;
}

// Recomputes the four totals from scratch: the food's own figures less those of the ingredients
// not added. With 2400 calories and 150 of them in ingredients left out, the calories part is
// 2250.
qint64 tilesOf(const Food &food, const QList<FoodIngredient> &list)
{
    qint64 calories = 0, carbs = 0, protein = 0, fats = 0;
    for (const FoodIngredient &i : list) {
        if (i.isAdded)
            continue;
        calories += i.calories;
        carbs += i.carbs;
        protein += i.protein;
        fats += i.fats;
    }
    // Each total stops at zero separately, so one that goes below zero does not lower the sum: 90
    // fats less 100 counts as 0, not -10.
    return std::max<qint64>(0, food.servingCalories - calories) + std::max<qint64>(0, food.carbs - carbs)
        + std::max<qint64>(0, food.protein - protein) + std::max<qint64>(0, food.fats - fats);
}

void detailPage()
{
    // The environment holds plain pointers to these objects, so they are declared outside the
    // timed function and outlive each model built in it.
    const Food food = bowl();
    SilentAnalytics analytics;
    Haptics haptics;
    AppEnvironment environment;
    environment.analytics = &analytics;
    environment.haptics = &haptics;
    qint64 sink = 0;

    const double model = best(
        7, 300,
        [&] {
            // Building and loading the model is part of the timing, and a new one per call starts
            // from the food's original flags. One call makes 40 toggles and 160 tile reads.
            SetLogViewModel vm;
            vm.setEnvironment(&environment);
            vm.setOriginalFood(std::optional<Food>(food));
            vm.load();
            qint64 sum = 0;
            for (int row = 0; row < 40; ++row) {
                vm.toggleIngredient(row);
                sum += vm.caloriesTile() + vm.carbsTile() + vm.proteinTile() + vm.fatsTile();
            }
            // This object is shared by all calls, so it is cleared before the next one.
            haptics.clear();
            return sum;
        },
        sink);

    const double plain = best(
        7, 300,
        [&] {
            // The copy shares its data until the first write through list[row] detaches it, so
            // food keeps its flags and each call starts alike.
            QList<FoodIngredient> list = *food.ingredients;
            qint64 sum = 0;
            for (int row = 0; row < 40; ++row) {
                list[row].isAdded = !list[row].isAdded;
                // Every toggle walks the whole list again, 1,600 ingredient visits per call.
                sum += tilesOf(food, list);
            }
            return sum;
        },
        sink);

    // Times are in nanoseconds, hence the division by 1000. Comparing sink with 42 only makes its
    // value matter to the output.
    std::printf(
        "detail page, 40 ingredients toggled: model %.1f us, plain %.1f us, ratio %.2f (goal <= 3)%s\n",
        model / 1000, plain / 1000, model / plain, sink == 42 ? " " : "");
}

void savedFoods(PersistenceController &store)
{
    ManagedObjectContext &context = store.viewContext();
    for (int i = 0; i < 2000; ++i) {
        auto row = context.insertNew<SavedFoodEntity>();
        row->id = QUuid::createUuid();
        row->originalId = QUuid::createUuid();
        row->name = QStringLiteral("Saved food %1").arg(i);
        // Steps of 4,241 seconds (1 h 10 min 41 s) spread the rows over about 98 days at varied
        // times of day, so date order differs from time-of-day order.
        row->bookmarkedDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 4241);
        row->servingCalories = 100 + i % 300;
        row->carbs = 10 + i % 40;
        row->protein = 5 + i % 20;
        row->fats = 3 + i % 15;
        row->quantity = 1;
        row->ingredients = QByteArray("[]");
    }
    // Saving comes before the timings, so the inserts are not measured and the plain SQL query
    // finds the rows.
    context.save();

    qint64 sink = 0;
    const double list = best(
        25, 1,
        [&] {
            // A new model per call, so each one is given the store and counts its foods afresh.
            SavedFoodListViewModel vm;
            vm.setStore(&store);
            return qint64(vm.count());
        },
        sink);
    const double plain = best(
        25, 1,
        [&] {
            QSqlQuery query(context.database());
            query.exec(QStringLiteral("SELECT * FROM SavedFoodEntity ORDER BY bookmarkedDate"));
            qint64 n = 0;
            // Both outcomes add 1, so n is the row count; the comparison is there to fetch a
            // column from each row.
            while (query.next())
                n += query.value(0).toLongLong() != 0 ? 1 : 1;
            return n;
        },
        sink);
    QList<SavedFood> foods;
    const double readOnly = best(
        25, 1,
        [&] {
            // The last result stays in foods as the input of the sort timing below, so this part
            // must run first.
            foods = SavedFoodListViewModel::readSavedFoods(context);
            return qint64(foods.size());
        },
        sink);
    const double sortOnly = best(
        25, 1,
        [&] {
            // Sorting a copy leaves foods in the order it was read; otherwise later runs would
            // sort a list already in order.
            QList<SavedFood> copy = foods;
            SavedFoodListViewModel::sortByTimeOfDay(copy, QTimeZone::systemTimeZone());
            return qint64(copy.size());
        },
        sink);
    std::printf("  parts: reading and converting the rows %.2f ms, time-of-day order %.2f ms\n",
        readOnly / 1e6, sortOnly / 1e6);
    std::printf(
        "saved-foods list, 2000 foods loaded: %.2f ms (goal < 20 ms), plain query %.2f ms, ratio %.2f%s\n",
        list / 1e6, plain / 1e6, list / plain, sink == 42 ? " " : "");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the store, so the store is destroyed first and its directory is removed
    // after it.
    QTemporaryDir root;
    // Must be set before the store is created, so that the benchmark's data goes to the temporary
    // directory.
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    PersistenceController store(QStringLiteral("group.bench"), true);
    detailPage();
    savedFoods(store);
    return 0;
}
