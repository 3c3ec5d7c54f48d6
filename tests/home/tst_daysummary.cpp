/*
 * Checks the arithmetic behind a day's figures in two stages. DaySummary turns foods, exercises
 * and step inputs into a SummaryData, and DayFigures sets such a summary against the goals to get
 * what was consumed and what is left. The two stages are tested apart: the DayFigures test fills
 * its SummaryData by hand, so a fault in the summing does not show up there. The expected numbers
 * are written out in the rows and compares rather than computed by the code under test.
 */
#include "NameLists.h"
#include "home/DaySummary.h"
#include "model/DayFigures.h"
#include "model/Food.h"

#include <QTest>

Q_DECLARE_METATYPE(BurnedCalories)

namespace {
// Protein, carbs and fats are the same for each food built here, so a protein total depends on the
// quantities alone. Without a rating the health score stays unset, which is not the same as a
// score of 0.
Food food(qint64 calories, double quantity = 1, std::optional<qint64> rating = std::nullopt)
{
    Food f;
    f.id = QUuid::createUuid();
    f.name = QStringLiteral("Food");
    f.servingCalories = calories;
    f.protein = 10;
    f.carbs = 20;
    f.fats = 5;
    f.quantity = quantity;
    if (rating)
        f.healthRating
            = HealthRating { *rating, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    return f;
}

// The calories go into externalCalories whatever the source, so native and external exercises can
// be summed from the same field.
Exercise exercise(ExerciseType type, Exercise::DataSource source, qint64 calories)
{
    Exercise e;
    e.id = QUuid::createUuid();
    e.type = type;
    e.source = source;
    e.externalCalories = calories;
    return e;
}
} // namespace

// The day's totals, walking calories and step figures, and the widget card's figures.
class TestDaySummary : public QObject
{
    Q_OBJECT

private slots:
    void walkingCalories_data()
    {
        QTest::addColumn<int>("unit"); // 0 metric, 1 imperial
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<qint64>("expected");

        // The LL suffixes matter: a value streamed into a row must have exactly the type of its
        // column, and a plain int would not match qint64.
        QTest::newRow("metric") << 0 << 70LL << 170LL << 10000LL << true << 375LL;
        QTest::newRow("imperial") << 1 << 154LL << 70LL << 10000LL << true << 385LL;
        QTest::newRow("no permission") << 0 << 70LL << 170LL << 10000LL << false << 0LL;
        QTest::newRow("no steps") << 0 << 70LL << 170LL << 0LL << true << 0LL;
    }

    void walkingCalories()
    {
        QFETCH(int, unit);
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(qint64, steps);
        QFETCH(bool, granted);
        QFETCH(qint64, expected);

        DayFigureInputs inputs;
        inputs.body = WalkingCalories::Body::in(
            unit == 0 ? MeasurementType::metric : MeasurementType::imperial, weight, height);
        // Key 34 is today and 33 is yesterday. The large count for yesterday is a decoy: reading
        // the wrong key would give a far larger result than the row expects.
        inputs.pastMonthSteps = { { 34, steps }, { 33, 99999 } };
        inputs.stepsGranted = granted;
        inputs.dayOffset = 0;
        QCOMPARE(DaySummary::walkingCalories(inputs), expected);
        // With no foods and no exercises, walking is the sole source of burned calories, so the
        // total must equal it. This also shows that the summary applies the same permission check
        // as the direct call.
        const SummaryData summary = DaySummary::daySummary({}, {}, inputs);
        QCOMPARE(summary.burnedCaloriesByWalking, expected);
        QCOMPARE(summary.burnedCalories, expected);
    }

    void stepKeys_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint64>("daySteps");
        QTest::addColumn<QList<qint64>>("week");

        // Keys 0..34 hold 1000 + key.
        QTest::newRow("today") << 0 << 1034LL << QList<qint64> { 1028, 1029, 1030, 1031, 1032, 1033, 1034 };
        // The key for a day is 34 + offset, and the week is the seven keys ending there. Offset
        // -34 gives key 0, so the six days before it have keys -6 to -1, which are absent and read
        // as 0.
        QTest::newRow("34 days ago") << -34 << 1000LL << QList<qint64> { 0, 0, 0, 0, 0, 0, 1000 };
        // Key 34 - 30 = 4, so the week covers keys -2 to 4: two zeros, then 1000 to 1004.
        QTest::newRow("30 days ago") << -30 << 1004LL << QList<qint64> { 0, 0, 1000, 1001, 1002, 1003, 1004 };
        // Key -6 is absent as well. The week still has seven entries, so whoever draws it can
        // count on the length.
        QTest::newRow("beyond the window") << -40 << 0LL << QList<qint64>(7, 0);
    }

    void stepKeys()
    {
        QFETCH(int, offset);
        QFETCH(qint64, daySteps);
        QFETCH(QList<qint64>, week);

        DayFigureInputs inputs;
        for (int key = 0; key <= 34; ++key)
            inputs.pastMonthSteps.insert(key, 1000 + key);
        inputs.stepsGranted = true;
        inputs.dayOffset = offset;
        QCOMPARE(DaySummary::selectedDaySteps(inputs), daySteps);
        QCOMPARE(DaySummary::weekSteps(inputs), week);

        // The steps are still in the map here, so the zeros come from the missing permission and
        // not from missing data.
        inputs.stepsGranted = false;
        QCOMPARE(DaySummary::selectedDaySteps(inputs), 0);
        QCOMPARE(DaySummary::weekSteps(inputs), QList<qint64>(7, 0));
    }

    void totals()
    {
        // The food has 100 calories of its own and one ingredient that is not added. Neither the
        // 100 nor the ingredient's 500 may reach the totals, and the same holds for its protein.
        Food excluded = food(100);
        FoodIngredient heavy;
        heavy.calories = 500;
        heavy.protein = 50;
        heavy.carbs = 50;
        heavy.fats = 50;
        heavy.isAdded = false;
        excluded.ingredients = QList<FoodIngredient> { heavy };
        // The first food's 5 * 0.5 = 2.5 calories test the rounding. The unrated food of 50 counts
        // towards calories but not towards the health score.
        const QList<Food> foods { food(5, 0.5, 7), food(300, 2, 8), food(200, 1, 8), food(50), excluded };
        const QList<Exercise> exercises {
            exercise(ExerciseType::running, Exercise::DataSource::native, 100),
            exercise(ExerciseType::weightLifting, Exercise::DataSource::native, 40),
            exercise(ExerciseType::custom, Exercise::DataSource::native, 7),
            exercise(ExerciseType::custom, Exercise::DataSource::external, 3),
        };
        const SummaryData s = DaySummary::daySummary(foods, exercises, DayFigureInputs {});
        QCOMPARE(s.totalCalories, 3 + 600 + 200 + 50); // 2.5 rounds to 3; the excluded food adds 0
        // 10 g per serving times the quantities 0.5, 2, 1 and 1 gives 45.
        QCOMPARE(s.totalProtein, 5 + 20 + 10 + 10);
        QCOMPARE(s.burnedCaloriesByRunning, 100);
        QCOMPARE(s.burnedCaloriesByWorkingout, 40);
        // 100 + 40 + 7 + 3: the custom exercises have no compare of their own here but must be
        // part of the sum. Default inputs add no walking calories.
        QCOMPARE(s.burnedCalories, 150);
        // 23 / 3 is 7.67, so rounding would give 8. Dividing by all five foods would give 4.
        QCOMPARE(s.averageHealthScore, std::optional<qint64>(7)); // (7 + 8 + 8) / 3 truncated

        QVERIFY(!DaySummary::daySummary({ food(10) }, {}, {}).averageHealthScore.has_value());
    }

    // The rule over one day, both ways of counting what was burned: every figure by name,
    // worked out by hand from the day's totals and goals. A figure the list gains fails here
    // by its name until the rows say what the rule should give for it.
    void dayFiguresOfTheTotals_data()
    {
        QTest::addColumn<BurnedCalories>("burned");
        QTest::addColumn<QVariantMap>("expected"); // each figure by name
        // 2400 eaten, 100 burned; goals 2000 kcal, 60 g, 90 g, 30 g.
        const QVariantMap common { { "totalCaloriesGoal", 2000 }, { "totalCalories", 2400 },
            { "burnedCalories", 100 }, { "proteinConsumed", 70 }, { "proteinGoal", 60 },
            { "proteinLeft", -10 }, { "carbConsumed", 200 }, { "carbGoal", 90 }, { "carbLeft", -110 },
            { "fatConsumed", 25 }, { "fatGoal", 30 }, { "fatLeft", 5 } };
        QVariantMap added = common;
        // 2000 + 100 - 2400 = -300: burned calories raise what may be eaten. Going over the goal
        // gives a negative number and is not cut off at 0.
        added.insert({ { "caloriesLeft", -300 }, { "burnedCaloriesAdded", true } });
        QVariantMap notAdded = common;
        // 2000 - 2400 = -400. The burned calories are still reported in their own figure, they
        // just do not enter the sum.
        notAdded.insert({ { "caloriesLeft", -400 }, { "burnedCaloriesAdded", false } });
        QTest::newRow("burned calories added") << BurnedCalories::added << added;
        QTest::newRow("burned calories not added") << BurnedCalories::notAdded << notAdded;
    }
    void dayFiguresOfTheTotals()
    {
        QFETCH(BurnedCalories, burned);
        QFETCH(QVariantMap, expected);
        // A row for every figure of the list, by its name.
        QStringList names = DayFigures::names();
        // QMap returns its keys in ascending order, so the names must be sorted the same way
        // before the two lists can be compared.
        names.sort();
        QVERIFY2(expected.keys() == names,
            qPrintable(NameLists::difference(expected.keys(), names)
                + QStringLiteral("\nA figure missing here: add what the rule gives for this day to "
                                 "dayFiguresOfTheTotals_data, worked out from its totals and goals.")));
        SummaryData day;
        day.totalCalories = 2400;
        day.burnedCalories = 100;
        day.totalProtein = 70;
        day.totalCarbs = 200;
        day.totalFats = 25;
        QCOMPARE(DayFigures::of({ .calories = 2000, .protein = 60, .carbs = 90, .fats = 30 }, day, burned),
            DayFigures::fromQml(expected));
        // No totals yet: nothing eaten, the goals whole.
        const DayFigures none
            = DayFigures::of({ .calories = 2000, .protein = 60, .carbs = 90, .fats = 30 }, {}, burned);
        // Nothing was burned either, so this holds for both rows, whichever way of counting is in
        // use.
        QCOMPARE(none.caloriesLeft, 2000);
        QCOMPARE(none.proteinConsumed + none.carbConsumed + none.fatConsumed, 0);
        QCOMPARE(none.fatLeft, 30);
    }
};

// These are pure calculations, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestDaySummary)
#include "tst_daysummary.moc"
