/*
 * Runs the calorie goal check on a fixed morning against a day put together by hand: one meal in a
 * store, one workout and two step samples in a health store, and a body profile in the
 * preferences. These are gathered into one sources object, which the check reads together with the
 * goal. The fixed clock and the silent analytics are installed before each data row and taken out
 * after it, so rows share neither.
 */
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/CalorieGoalCheck.h"
#include "model/Food.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "services/Preferences.h"
#include "store/FoodActionsCoreData.h"

#include <QTest>

namespace {
const QTimeZone kZone("Europe/Berlin");
const QDate kToday(2026, 3, 30);
// Berlin goes over to summer time on this date, so yesterday has 23 hours: 24 hours back from
// today's midnight would land at 23:00 on the 28th.
const QDate kYesterday(2026, 3, 29);

QDateTime at(QDate day, QTime time)
{
    return QDateTime(day, time, kZone);
}

// Keeps tracked events off the log.
class QuietAnalytics : public AnalyticsClient
{
public:
    void track(const QString &, const QVariantMap &) override { }
    void setProfileProperty(const QString &, const QVariant &) override { }
    void setProfileProperties(const QVariantMap &) override { }
};
} // namespace

// The calorie check counts what the health data recorded, read through the health
// repository: yesterday's workouts and yesterday's steps turned into walking calories by
// the user's height and weight.
class TestHealthCalories : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<FixedClock> m_clock;
    QuietAnalytics m_analytics;

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_clock = std::make_unique<FixedClock>(at(kToday, QTime(9, 0)), kZone);
        Clock::install(m_clock.get());
        Shared<AnalyticsClient>::set(&m_analytics);
    }

    void cleanup()
    {
        // Both registrations were made with raw pointers, so they are cleared while the objects
        // behind them still exist; the next init() replaces the clock.
        Shared<AnalyticsClient>::set(nullptr);
        Clock::install(nullptr);
        m_root.reset();
    }

    void recordedWorkoutsCountAsBurned_data()
    {
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<int>("outcome");
        // 2863 eaten, goal 2000: only the 500-kilocalorie workout and the 363 kilocalories of
        // 8000 steps (180 cm, 80 kg) together bring it within 100.
        QTest::newRow("health data read") << true << int(CalorieGoalCheck::Outcome::Hit);
        // With no health data counted, the day stays at 2863, which is 863 over the goal.
        QTest::newRow("reading not allowed") << false << int(CalorieGoalCheck::Outcome::NotWithin);
    }

    void recordedWorkoutsCountAsBurned()
    {
        QFETCH(bool, authorised);
        QFETCH(int, outcome);
        ScopedStore store;
        Preferences preferences(Preferences::Collaborators { .clock = m_clock.get() });
        preferences.setMeasurementType(MeasurementType::metric);
        preferences.setHeight(180);
        preferences.setWeight(80);
        HealthStore health;
        health.setAuthorizationStatus(authorised ? HealthStore::AuthorizationStatus::sharingAuthorized
                                                 : HealthStore::AuthorizationStatus::sharingDenied);
        health.recordWorkout(
            { {}, "rowing", at(kYesterday, QTime(7, 0)), at(kYesterday, QTime(8, 0)), 500.0 });
        health.recordSteps(at(kYesterday, QTime(8, 0)), at(kYesterday, QTime(9, 0)), 8000);
        // Counting these too would make 13000 steps, about 590 kilocalories, and leave 1773: 227
        // under the goal, so the first row would fail.
        health.recordSteps(at(kToday, QTime(8, 0)), at(kToday, QTime(9, 0)), 5000); // not yesterday's
        Food food;
        food.id = QUuid::createUuid();
        food.date = at(kYesterday, QTime(12, 0));
        food.name = QStringLiteral("Lunch");
        food.servingCalories = 2863;
        food.quantity = 1;
        FoodActionsCoreData::addFood(store, food);

        const CalorieDaySources sources
            = CalorieDaySources::fromStore(store.controller(), health, *m_clock, preferences);
        // Converts a given number of steps, not the recorded ones, so it holds in both rows and
        // pins the 363 that the expected outcome rests on: 2863 - 500 - 363 = 2000.
        QCOMPARE(sources.caloriesBurnedFromSteps(8000), 363);
        QCOMPARE(int(CalorieGoalCheck::run(sources, 2000, preferences, *m_clock, m_analytics)), outcome);
    }
};

QTEST_GUILESS_MAIN(TestHealthCalories)
#include "tst_healthcalories.moc"
