#include <QtTest>

#include "services/NutritionGoals.h"

// The plan formula: maintenance calories, the daily plan, the days to the goal and the
// floors that keep a steep loss from giving a plan of zero or negative numbers.
class TestNutritionGoals : public QObject
{
    Q_OBJECT

    const QDateTime m_now { QDate(2026, 3, 10), QTime(9, 30), Qt::UTC };

private slots:
    void plan_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<Gender>("gender");
        QTest::addColumn<WorkoutAmount>("workouts");
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("desired");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QList<qint64>>("plan"); // calories, protein, carbs, fats, maintenance

        QTest::newRow("male losing 10 lb at 1 lb a week")
            << 70 << Gender::male << WorkoutAmount::medium << 30 << 180.0 << 170.0 << 1.0 << qint64(70)
            << QList<qint64> { 1738, 155, 170, 48, 2238 };
        QTest::newRow("female keeping her weight")
            << 66 << Gender::female << WorkoutAmount::low << 25 << 150.0 << 150.0 << 0.8 << qint64(0)
            << QList<qint64> { 1487, 113, 165, 41, 1487 };
        QTest::newRow("other gaining takes the female coefficients")
            << 64 << Gender::other << WorkoutAmount::high << 40 << 130.0 << 140.0 << 0.5 << qint64(140)
            << QList<qint64> { 2069, 110, 277, 57, 1819 };
        // The floor is above maintenance: the plan no longer loses, so it has no date.
        QTest::newRow("steep loss on a small body stops at the calorie floor")
            << 50 << Gender::female << WorkoutAmount::low << 80 << 60.0 << 50.0 << 3.0 << qint64(-1)
            << QList<qint64> { 1000, 57, 129, 27, 746 };
        // 36 kcal a day under a maintenance of 1036: 10 lb take 970 days, not 70.
        QTest::newRow("floor leaves a small deficit")
            << 60 << Gender::female << WorkoutAmount::low << 70 << 100.0 << 90.0 << 1.0 << qint64(970)
            << QList<qint64> { 1000, 73, 114, 27, 1036 };
        // Protein and fats alone would take more than the day's calories (carbs -40).
        QTest::newRow("heavy body keeps its carbs at zero")
            << 60 << Gender::male << WorkoutAmount::low << 80 << 700.0 << 600.0 << 3.0 << qint64(233)
            << QList<qint64> { 3119, 625, 0, 86, 4619 };
    }

    void plan()
    {
        QFETCH(int, height);
        QFETCH(Gender, gender);
        QFETCH(WorkoutAmount, workouts);
        QFETCH(int, age);
        QFETCH(double, weight);
        QFETCH(double, desired);
        QFETCH(double, rate);
        QFETCH(qint64, days);
        QFETCH(QList<qint64>, plan);

        const NutritionGoals::Result result
            = NutritionGoals::calculate(height, gender, workouts, age, weight, desired, rate, m_now);
        const NutritionGoals &p = result.plan;
        QCOMPARE((QList<qint64> { p.calories, p.protein, p.carbs, p.fats, p.maintenanceCals }), plan);
        QCOMPARE(result.goalDate.isValid(), days >= 0);
        if (days >= 0) {
            QCOMPARE(m_now.daysTo(result.goalDate), days);
            QCOMPARE(result.goalDate.time(), m_now.time());
        }
    }

    void daysAreTruncated_data()
    {
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("desired");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("days");
        QTest::newRow("233.33 days") << 150.0 << 140.0 << 0.3 << qint64(233);
        QTest::newRow("a gain counts like a loss") << 140.0 << 150.0 << 0.3 << qint64(233);
        QTest::newRow("metric rate of 0.5 kg a week") << 176.0 << 165.0 << 1.10231 << qint64(69);
        QTest::newRow("no rate reaches no goal") << 150.0 << 140.0 << 0.0 << qint64(0);
    }

    void daysAreTruncated()
    {
        QFETCH(double, weight);
        QFETCH(double, desired);
        QFETCH(double, rate);
        QFETCH(qint64, days);
        QCOMPARE(NutritionGoals::daysToGoal(weight, desired, rate), days);
    }

    // A rate of zero or below gives the maintenance plan dated now instead of an
    // endless date.
    void zeroRateGivesTheMaintenancePlan()
    {
        const NutritionGoals::Result result = NutritionGoals::calculate(
            70, Gender::male, WorkoutAmount::medium, 30, 180.0, 170.0, 0.0, m_now);
        QCOMPARE(result.goalDate, m_now);
        QCOMPARE(result.plan.calories, result.plan.maintenanceCals);
        QCOMPARE(result.plan.maintenanceCals, qint64(2238));
    }

    void maintenanceKeepsTheFraction()
    {
        const double m
            = NutritionGoals::maintenanceCalories(Gender::male, WorkoutAmount::low, 30, 70.0, 180.0);
        QVERIFY(std::abs(m - 1865.14) < 0.01);
    }
};

QTEST_GUILESS_MAIN(TestNutritionGoals)
#include "tst_nutritiongoals.moc"
