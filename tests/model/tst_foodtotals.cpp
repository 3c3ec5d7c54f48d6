/*
 * Checks the numbers a Food derives from its fields. A total is the per-serving value minus the
 * values of excluded ingredients, times the quantity, rounded with halves away from zero and never
 * below 0. The alcohol split divides the carbs of one serving by ethanolCarbRatio, truncates both
 * parts and ignores the quantity. The tables list inputs with hand-computed results, and the
 * helpers build foods in which only the numbers matter.
 */
#include <QtTest>

#include "model/Food.h"

#include <cmath>

// Needed for the ingredients column of totals_data(), whose values are stored as meta types.
Q_DECLARE_METATYPE(QList<FoodIngredient>)

namespace {

// An ingredient whose four values all equal `value`, so one table row checks every total.
FoodIngredient ingredient(qint64 value, bool isAdded)
{
    // The id is random because nothing here compares ingredients; only the numbers and the isAdded
    // flag affect the results.
    return FoodIngredient { QUuid::createUuid(), QStringLiteral("part"), value, value, value, value,
        isAdded };
}

Food food(double quantity, qint64 perServing, std::optional<QList<FoodIngredient>> ingredients)
{
    // One value fills all four per-serving fields, matching ingredient(), so the four totals must
    // agree.
    return Food { .id = QUuid::createUuid(),
        .date = QDateTime::currentDateTimeUtc(),
        .name = QStringLiteral("Meal"),
        .carbs = perServing,
        .protein = perServing,
        .fats = perServing,
        .servingCalories = perServing,
        .quantity = quantity,
        .ingredients = std::move(ingredients) };
}

} // namespace

// Entry totals (quantity, excluded ingredients, rounding, floor at 0) and the alcohol split.
class TestFoodTotals : public QObject
{
    Q_OBJECT
private slots:
    void totals_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<qint64>("perServing");
        // A column cannot tell an absent list from an empty one by the list alone, so this flag
        // carries the difference and totals() puts the two together.
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QList<FoodIngredient>>("ingredients");
        QTest::addColumn<qint64>("expected");

        const QList<FoodIngredient> none;
        QTest::newRow("1.5 x 333 = 499.5 rounds up") << 1.5 << qint64(333) << false << none << qint64(500);
        // Tells the rounding rule apart from rounding halves to even, which would give 2 here. The
        // next row, 3.5, gives 4 under both rules.
        QTest::newRow("0.5 x 5 = 2.5 rounds up") << 0.5 << qint64(5) << false << none << qint64(3);
        QTest::newRow("0.5 x 7 = 3.5 rounds up") << 0.5 << qint64(7) << false << none << qint64(4);
        QTest::newRow("0.3 x 10 rounds down") << 0.3 << qint64(10) << false << none << qint64(3);
        QTest::newRow("empty list as absent") << 1.5 << qint64(333) << true << none << qint64(500);
        QTest::newRow("quantity 0") << 0.0 << qint64(400) << true << QList { ingredient(50, false) }
                                    << qint64(0);
        // The per-serving value already includes the added ingredients: 2 x 100 = 200, with the 40
        // neither added nor taken off.
        QTest::newRow("added ingredient changes nothing")
            << 2.0 << qint64(100) << true << QList { ingredient(40, true) } << qint64(200);
        // 2 x (100 - 40) = 120.
        QTest::newRow("excluded ingredient subtracts quantity x value")
            << 2.0 << qint64(100) << true << QList { ingredient(40, false) } << qint64(120);
        // Only the two excluded entries count: 1.5 x (200 - 30 - 20) = 225.
        QTest::newRow("mixed list") << 1.5 << qint64(200) << true
                                    << QList { ingredient(30, false), ingredient(50, true),
                                           ingredient(20, false) }
                                    << qint64(225);
        // 0.5 x (11 - 2) = 4.5, which becomes 5.
        QTest::newRow("half after subtraction rounds away from zero")
            << 0.5 << qint64(11) << true << QList { ingredient(2, false) } << qint64(5);
        // 1 x (100 - 160) = -60, and a negative total is reported as 0.
        QTest::newRow("exclusions beyond the whole floor at 0")
            << 1.0 << qint64(100) << true << QList { ingredient(80, false), ingredient(80, false) }
            << qint64(0);
        // 0.5 x (1 - 2) = -0.5, which would round away from zero to -1 without the floor.
        QTest::newRow("-0.5 floors at 0, not -1")
            << 0.5 << qint64(1) << true << QList { ingredient(2, false) } << qint64(0);
        // NaN fails every ordered comparison, and converting it to an integer is undefined in C++,
        // so the result must not come from a plain cast.
        QTest::newRow("NaN quantity gives 0") << std::nan("") << qint64(100) << false << none << qint64(0);
    }

    void totals()
    {
        QFETCH(double, quantity);
        QFETCH(qint64, perServing);
        QFETCH(bool, hasList);
        QFETCH(QList<FoodIngredient>, ingredients);
        QFETCH(qint64, expected);

        const Food f = food(quantity, perServing,
            hasList ? std::optional(ingredients) : std::optional<QList<FoodIngredient>>());
        QCOMPARE(f.totalCalories(), expected);
        QCOMPARE(f.totalCarbs(), expected);
        QCOMPARE(f.totalProtein(), expected);
        QCOMPARE(f.totalFats(), expected);
    }

    // Each total pairs its own per-serving field with the same field of each ingredient.
    void totalsPairTheirOwnFields()
    {
        // Quantity 2 and one excluded ingredient with protein 1, carbs 2, fats 3 and calories 4.
        // All values differ, so a total that reads the wrong field gives a wrong number: protein
        // is 2 x (10 - 1) = 18, carbs 2 x (20 - 2) = 36.
        Food f = food(2, 0, QList { FoodIngredient { QUuid::createUuid(), "sauce", 1, 2, 3, 4, false } });
        f.protein = 10;
        f.carbs = 20;
        f.fats = 30;
        f.servingCalories = 40;
        QCOMPARE(f.totalProtein(), qint64(18));
        QCOMPARE(f.totalCarbs(), qint64(36));
        QCOMPARE(f.totalFats(), qint64(54));
        QCOMPARE(f.totalCalories(), qint64(72));
    }

    void alcoholSplit_data()
    {
        QTest::addColumn<std::optional<double>>("ratio");
        QTest::addColumn<qint64>("carbs");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<std::optional<qint64>>("ethanol");
        QTest::addColumn<std::optional<qint64>>("withoutEthanol");

        using I = std::optional<qint64>;
        // Both halves are 3.5 and become 3, so together they make 6, not 7. Computing the rest as
        // carbs minus the truncated ethanol would give 4 and fail here.
        QTest::newRow("0.5 of 7 truncates both") << std::optional(0.5) << qint64(7) << 1.0 << I(3) << I(3);
        // Without a ratio both results are absent, which differs from the next row, where a ratio
        // of 0 gives a real 0.
        QTest::newRow("absent ratio") << std::optional<double>() << qint64(7) << 1.0 << I() << I();
        QTest::newRow("ratio 0") << std::optional(0.0) << qint64(10) << 1.0 << I(0) << I(10);
        // 2.5 becomes 2 and 7.5 becomes 7; rounding would give 3 and 8.
        QTest::newRow("0.25 of 10") << std::optional(0.25) << qint64(10) << 1.0 << I(2) << I(7);
        QTest::newRow("all alcohol") << std::optional(1.0) << qint64(9) << 1.0 << I(9) << I(0);
        // 0.1 is stored slightly above one tenth, so truncating the product gives 3 and not 2.
        QTest::newRow("0.1 of 30 (binary fraction above 3)")
            << std::optional(0.1) << qint64(30) << 1.0 << I(3) << I(27);
        // The split describes one serving: 0.5 x 10 = 5, not 15 for the three servings.
        QTest::newRow("quantity not applied") << std::optional(0.5) << qint64(10) << 3.0 << I(5) << I(5);
    }

    void alcoholSplit()
    {
        QFETCH(std::optional<double>, ratio);
        QFETCH(qint64, carbs);
        QFETCH(double, quantity);
        QFETCH(std::optional<qint64>, ethanol);
        QFETCH(std::optional<qint64>, withoutEthanol);

        // The other nutrients stay 0; the split depends only on the carbs and the ratio set next.
        Food f = food(quantity, 0, std::nullopt);
        f.carbs = carbs;
        f.ethanolCarbRatio = ratio;
        QVERIFY(f.ethanol() == ethanol);
        QVERIFY(f.carbsWithoutEthanol() == withoutEthanol);
        // The QML forms: null when absent, the number otherwise.
        QCOMPARE(f.ethanolVariant().isNull(), !ethanol.has_value());
        // The number is read only when one is expected; for an absent value the null check above
        // is the whole test.
        if (ethanol)
            QCOMPARE(f.ethanolVariant().toLongLong(), *ethanol);
    }
};

QTEST_GUILESS_MAIN(TestFoodTotals)
#include "tst_foodtotals.moc"
