/*
 * Fills a store with made-up weights and meals. fill() picks the data set by name and takes the
 * time from the store's own clock; the rows go into the view context and are saved together at the
 * end. Formulas, not random numbers, give the figures, so the same time yields the same weights
 * and meals.
 */
#include "progress/ProgressSamples.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QQmlEngine>

#include <cmath>

namespace {
void addWeight(ManagedObjectContext &context, const QDateTime &date, qint32 weight)
{
    auto row = context.insertNew<WeightLogEntity>();
    row->id = QUuid::createUuid();
    row->date = date;
    row->weight = weight;
    row->measurementType = QStringLiteral("imperial");
}
} // namespace

void ProgressSamples::addOneWeight(PersistenceController &store, const QDateTime &now)
{
    addWeight(store.viewContext(), now.addDays(-1), 165);
    store.viewContext().save();
}

void ProgressSamples::addFiveYears(PersistenceController &store, const QDateTime &now)
{
    ManagedObjectContext &context = store.viewContext();
    constexpr int days = 1800;
    for (int i = 0; i < days; ++i) {
        const double t = double(i) / days;
        const double wobble = 2.5 * std::sin(i / 9.0) + 1.5 * std::sin(i / 41.0);
        // The first entry (i = 0) is 190 lb, 1,799 days and one hour before now; the last is one
        // hour before now. The two waves move a weight by at most 4 lb.
        addWeight(
            context, now.addDays(i - days + 1).addSecs(-3600), qint32(std::lround(190 - 30 * t + wobble)));
    }
    const QDate today = now.date();
    for (int d = 0; d < 14; ++d) {
        const QDate day = today.addDays(-d);
        for (int meal = 0; meal < 3; ++meal) {
            const QDateTime at(day, QTime(8 + meal * 5, 30), now.timeZone());
            // Meals stand at 8:30, 13:30 and 18:30; at 14:00 today's third is still ahead and is
            // left out.
            if (at > now)
                continue;
            Food food;
            food.id = QUuid::createUuid();
            food.date = at;
            food.name = QStringLiteral("Meal %1").arg(meal + 1);
            // The remainder keeps calories between 420 and 699: the third meal five days ago gets
            // 420 + (185 + 106) % 280 = 431.
            food.servingCalories = 420 + (d * 37 + meal * 53) % 280;
            food.quantity = 1;
            food.protein = 20 + (d * 7 + meal) % 25;
            food.carbs = 40 + (d * 11 + meal * 3) % 45;
            food.fats = 12 + (d * 5 + meal * 2) % 18;
            food.isOriginal = true;
            auto row = context.insertNew<FoodEntity>();
            FoodActionsCoreData::writeCommon(*row, food);
        }
    }
    context.save();
}

void ProgressSamples::fill(PersistenceController *store, const QString &state) const
{
    if (!store)
        return;
    const QDateTime now = store->clock().now();
    if (state == QLatin1String("one"))
        addOneWeight(*store, now);
    else if (state == QLatin1String("fiveYears"))
        addFiveYears(*store, now);
}

PersistenceController *ProgressSamples::sampleStore() const
{
    if (!m_ownStore)
        m_ownStore = std::make_unique<PersistenceController>(QStringLiteral("group.samples"), true);
    // QML would otherwise take ownership of a parentless object returned by an invokable method
    // and could delete what m_ownStore holds.
    QQmlEngine::setObjectOwnership(m_ownStore.get(), QQmlEngine::CppOwnership);
    return m_ownStore.get();
}

ProgressSamples::ProgressSamples(QObject *parent)
    : QObject(parent)
{
}

ProgressSamples::~ProgressSamples() = default;
