#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/CalorieGoalCheck.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "services/Preferences.h"
#include "store/FoodActionsCoreData.h"

#include <QTest>

namespace {
const QTimeZone kZone("Europe/Berlin");
const QDate kToday(2026, 3, 30);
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

// The calorie check counts what the health data recorded: workouts and steps.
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
        Shared<AnalyticsClient>::set(nullptr);
        Clock::install(nullptr);
        m_root.reset();
    }

    void workoutsOfTheDayBecomeExternalExercises()
    {
        HealthStore health;
        health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        const QUuid id = QUuid::createUuid();
        health.recordWorkout(
            { id, "cycling", at(kYesterday, QTime(18, 0)), at(kYesterday, QTime(18, 50)), 412.6 });
        health.recordWorkout(
            { {}, "running", at(kYesterday, QTime(0, 0)).addSecs(-1), at(kYesterday, QTime(0, 30)), 100.0 });
        health.recordWorkout({ {}, "walking", at(kToday, QTime(0, 0)), at(kToday, QTime(0, 20)), 80.0 });

        const QList<Exercise> exercises
            = CalorieDaySources::healthWorkouts(health, at(kYesterday, QTime(9, 0)), kZone);
        QCOMPARE(exercises.size(), 1);
        const Exercise &e = exercises.first();
        QCOMPARE(e.id, id);
        QCOMPARE(e.name, std::optional<QString>("cycling"));
        QCOMPARE(e.duration, 50);
        QVERIFY(e.isExternal());
        QCOMPARE(e.calories(), 413);
        QCOMPARE(e.date, at(kYesterday, QTime(18, 0)));
    }

    void stepCountsAreIndexedByDay()
    {
        HealthStore health;
        health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        health.recordSteps(at(kYesterday, QTime(8, 0)), at(kYesterday, QTime(9, 0)), 3000);
        health.recordSteps(at(kYesterday, QTime(23, 0)), at(kToday, QTime(0, 10)), 500);
        health.recordSteps(at(kToday, QTime(7, 0)), at(kToday, QTime(8, 0)), 800);
        health.recordSteps(at(kToday.addDays(-13), QTime(12, 0)), at(kToday.addDays(-13), QTime(13, 0)), 40);
        health.recordSteps(at(kToday.addDays(-14), QTime(12, 0)), at(kToday.addDays(-14), QTime(13, 0)), 99);
        const QHash<int, qint64> expected { { 0, 40 }, { 12, 3500 }, { 13, 800 } };
        QCOMPARE(CalorieDaySources::healthStepCounts(health, *m_clock), expected);
    }

    void recordedWorkoutsCountAsBurned_data()
    {
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<int>("outcome");
        // 2500 eaten, goal 2000: only the 500-kilocalorie workout brings it within 100.
        QTest::newRow("health data read") << true << int(CalorieGoalCheck::Outcome::Hit);
        QTest::newRow("reading not allowed") << false << int(CalorieGoalCheck::Outcome::NotWithin);
    }

    void recordedWorkoutsCountAsBurned()
    {
        QFETCH(bool, authorised);
        QFETCH(int, outcome);
        ScopedStore store;
        Preferences preferences(Preferences::Collaborators { .clock = m_clock.get() });
        HealthStore health;
        health.setAuthorizationStatus(authorised ? HealthStore::AuthorizationStatus::sharingAuthorized
                                                 : HealthStore::AuthorizationStatus::sharingDenied);
        health.recordWorkout(
            { {}, "rowing", at(kYesterday, QTime(7, 0)), at(kYesterday, QTime(8, 0)), 500.0 });
        health.recordSteps(at(kYesterday, QTime(8, 0)), at(kYesterday, QTime(9, 0)), 10000);
        Food food;
        food.id = QUuid::createUuid();
        food.date = at(kYesterday, QTime(12, 0));
        food.name = QStringLiteral("Lunch");
        food.servingCalories = 2500;
        food.quantity = 1;
        FoodActionsCoreData::addFood(store, food);

        CalorieDaySources sources = CalorieDaySources::fromStore(store.controller(), health, *m_clock);
        qint64 stepsSeen = -1;
        sources.caloriesBurnedFromSteps = [&](qint64 steps) {
            stepsSeen = steps;
            return qint64(0);
        };
        QCOMPARE(int(CalorieGoalCheck::run(sources, 2000, preferences, *m_clock, m_analytics)), outcome);
        QCOMPARE(stepsSeen, authorised ? 10000 : 0);
    }
};

QTEST_GUILESS_MAIN(TestHealthCalories)
#include "tst_healthcalories.moc"
