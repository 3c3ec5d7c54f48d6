/*
 * Checks the arithmetic behind regenerated goals, without view models or stored preferences. The
 * first test feeds body data to NutritionGoals::calculate() and compares the goal date and the
 * plan with fixed figures. The second passes a hand-made plan to GoalRegeneration::atLeast(),
 * which lifts targets that are too low. Both work on plain values, so no state is shared between
 * rows.
 */
#include "services/NutritionGoals.h"
#include "settings/GoalRegeneration.h"

#include <QtTest>

// The plan formula as goal regeneration uses it, and the floors it applies on top.
class TestGoalFloors : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("workouts");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<qint64>("inches");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("desired");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QList<qint64>>("plan"); // calories, protein, carbs, fats, maintenance
        // Ten pounds at 1 lb a week take 10 weeks, hence 70 days. Calories are 500 a day below
        // maintenance: 2238 - 500 = 1738.
        QTest::newRow("male losing") << int(Gender::male) << int(WorkoutAmount::medium) << qint64(30)
                                     << qint64(70) << 180.0 << 170.0 << 1.0 << qint64(70)
                                     << QList<qint64> { 1738, 155, 170, 48, 2238 };
        // With equal weights the rate of 2.0 has no effect: the calories equal maintenance and the
        // goal date is today.
        QTest::newRow("female keeping")
            << int(Gender::female) << int(WorkoutAmount::low) << qint64(25) << qint64(66) << 150.0 << 150.0
            << 2.0 << qint64(0) << QList<qint64> { 1487, 113, 165, 41, 1487 };
        // Gaining adds to maintenance in proportion to the rate: 0.5 lb a week gives 1819 + 250 =
        // 2069, and 10 lb take 20 weeks, or 140 days.
        QTest::newRow("other gaining")
            << int(Gender::other) << int(WorkoutAmount::high) << qint64(40) << qint64(64) << 130.0 << 140.0
            << 0.5 << qint64(140) << QList<qint64> { 2069, 110, 277, 57, 1819 };
        // 10 / 0.3 * 7 is 233.3 days, and the fraction is dropped. The empty plan means that only
        // the date is checked.
        QTest::newRow("days truncated")
            << int(Gender::male) << int(WorkoutAmount::low) << qint64(30) << qint64(70) << 180.0 << 170.0
            << 0.3 << qint64(233) << QList<qint64> {};
        // A rate of zero would divide by zero: the weights count as equal instead.
        QTest::newRow("zero rate keeps the weight")
            << int(Gender::female) << int(WorkoutAmount::low) << qint64(25) << qint64(66) << 150.0 << 140.0
            << 0.0 << qint64(0) << QList<qint64> { 1487, 113, 165, 41, 1487 };
    }

    void workedExamples()
    {
        QFETCH(int, gender);
        QFETCH(int, workouts);
        QFETCH(qint64, age);
        QFETCH(qint64, inches);
        QFETCH(double, current);
        QFETCH(double, desired);
        QFETCH(double, rate);
        QFETCH(qint64, days);
        QFETCH(QList<qint64>, plan);
        // A fixed UTC time makes the goal date exact to the hour, with no daylight-saving shift in
        // addDays().
        const QDateTime now(QDate(2026, 1, 10), QTime(9, 0), QTimeZone::utc());
        // The order of the arguments differs from that of the columns: height comes first, and age
        // follows gender and workouts. The enums are held as int in the table and cast back here.
        const auto result = NutritionGoals::calculate(
            int(inches), Gender(gender), WorkoutAmount(workouts), int(age), current, desired, rate, now);
        // Compared before the early return, so rows without a plan still check their date.
        QCOMPARE(result.goalDate, now.addDays(days));
        if (plan.isEmpty())
            return;
        const NutritionGoals &g = result.plan;
        QCOMPARE((QList<qint64> { g.calories, g.protein, g.carbs, g.fats, g.maintenanceCals }), plan);
    }

    // A small body losing fast gives negative carbohydrates by the formula; what is
    // stored never goes below the floor.
    void floorsRaiseEveryTarget()
    {
        // Two values lie above the floor of 1 and two below: 1000 and 30 pass unchanged, -12 and 0
        // both become 1.
        NutritionGoals low;
        low.calories = 1000;
        low.protein = 30;
        low.carbs = -12;
        low.fats = 0;
        low.maintenanceCals = 1400;
        const NutritionGoals floored = GoalRegeneration::atLeast(low, 1);
        QCOMPARE((QList<qint64> { floored.calories, floored.protein, floored.carbs, floored.fats }),
            (QList<qint64> { 1000, 30, 1, 1 }));
        // Maintenance describes the body and is not a target; it comes through as it was.
        QCOMPARE(floored.maintenanceCals, low.maintenanceCals);
    }
};

// Nothing here needs a window system, so the test runs on a core application alone.
QTEST_GUILESS_MAIN(TestGoalFloors)
#include "tst_goalfloors.moc"
