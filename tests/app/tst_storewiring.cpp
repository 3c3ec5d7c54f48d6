#include <QtTest>

#include "DrainEvents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

namespace {
const QTimeZone kUtc = QTimeZone::utc();
const QDate kStoreWiringToday(2026, 12, 14);

QDateTime storeWiringAt(int daysBack, int hour)
{
    return QDateTime(kStoreWiringToday.addDays(-daysBack), QTime(hour, 0), kUtc);
}

int streakRows(AppContext &context)
{
    return int(context.store().viewContext().fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest()).size());
}
} // namespace

// The store as the composition root builds it: in the configured app group, on the
// app's clock, with the cloud mirror of foods, and rebuilding the streak days once while
// the preference asks for it.
class TestStoreWiring : public QObject
{
    Q_OBJECT

private slots:
    void storeGetsTheAppsCollaborators()
    {
        ScopedDataRoot root;
        FixedClock clock(QDateTime(kStoreWiringToday, QTime(18, 0), kUtc), QTimeZone("Europe/Berlin"));
        ScopedClock installed(&clock);
        AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
        QCOMPARE(context.store().appGroup(), AppConfig::appGroupIdentifier());
        QCOMPARE(&context.store().clock(), &clock);
        QVERIFY(context.store().cloud());
    }

    void streakDaysAreRebuiltOnceWhileTheFlagIsSet()
    {
        ScopedDataRoot root;
        FixedClock clock(QDateTime(kStoreWiringToday, QTime(18, 0), kUtc), kUtc);
        ScopedClock installed(&clock);
        const auto options = AppContext::Options { .inMemoryStore = false, .startServices = false };
        {
            // The first start rebuilds from an empty store and clears the flag once the
            // rebuild has committed, not before.
            AppContext context(options);
            QVERIFY(context.preferences().isStreaksFeatureFirst());
            drainEvents();
            QVERIFY(!context.preferences().isStreaksFeatureFirst());
            QCOMPARE(streakRows(context), 0);
            for (const auto &date : { storeWiringAt(0, 9), storeWiringAt(0, 13), storeWiringAt(1, 8),
                     storeWiringAt(3, 20), storeWiringAt(3, 7), storeWiringAt(-2, 12) })
                FoodActionsCoreData::addFood(context.store(), sampleFood(QStringLiteral("meal"), date));
        }
        {
            Preferences preferences;
            preferences.setIsStreaksFeatureFirst(true);
        }
        {
            AppContext context(options);
            int synced = -1;
            connect(&context.store(), &PersistenceController::streakDaysSynced, this,
                [&](int days) { synced = days; });
            QVERIFY(drainUntil([&] { return synced >= 0; }));
            QVERIFY(!context.preferences().isStreaksFeatureFirst());
            // One day each up to the clock's today.
            QCOMPARE(synced, 3);
            QCOMPARE(streakRows(context), 3);
        }
        {
            AppContext context(options);
            int synced = -1;
            connect(&context.store(), &PersistenceController::streakDaysSynced, this,
                [&](int days) { synced = days; });
            drainEvents();
            QCOMPARE(synced, -1);
            QCOMPARE(streakRows(context), 3);
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreWiring)
#include "tst_storewiring.moc"
