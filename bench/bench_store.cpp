// Store timings on five years of entries (about 20 foods and 2 exercises a day):
// fetching one day's foods and exercises, and adding one food.
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 5 * 365 + 1;
constexpr int kFoodsPerDay = 20;
constexpr int kExercisesPerDay = 2;
const QDate kFirstDay(2021, 12, 14);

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

ManagedObjectContext &context()
{
    return PersistenceController::shared().viewContext();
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

void BM_FetchDayExercises(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const QDate day = kFirstDay.addDays((n++ * 37) % kDays);
        const auto exercises = EntityConversions::exercises(
            context().fetch<ExerciseEntity>(dayRequest(ExerciseEntity::fetchRequest(), day)));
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
            context().fetch<ExerciseEntity>(dayRequest(ExerciseEntity::fetchRequest(), day)));
        benchmark::DoNotOptimize(foods);
        benchmark::DoNotOptimize(exercises);
    }
}
BENCHMARK(BM_FetchDayFoodsAndExercises)->Unit(benchmark::kMicrosecond);

void BM_AddFood(benchmark::State &state)
{
    const QDateTime today(kFirstDay.addDays(kDays - 1), QTime(12, 0), Qt::UTC);
    int n = 0;
    for (auto _ : state)
        FoodActionsCoreData::addFood(makeFood(today, n++));
}
BENCHMARK(BM_AddFood)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    Preferences::shared().setIsStreaksFeatureFirst(false);

    PersistenceController controller;
    Shared<PersistenceController>::set(&controller);
    fill(controller.viewContext());
    controller.viewContext().reset();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shared<PersistenceController>::set(nullptr);
    return 0;
}
