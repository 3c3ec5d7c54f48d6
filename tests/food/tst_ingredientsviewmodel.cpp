/*
 * Checks the ingredient model's sums and its in-place toggling with no page on top. A table of
 * lists covers the four sums, to which only ingredients with isAdded false contribute; the other
 * tests then follow a toggle by row index through the ids, hashes, sums and signals it affects.
 */
#include "food/IngredientsViewModel.h"

#include <QSignalSpy>
#include <QTest>

// The detail page's ingredient list: sums of the excluded ingredients and toggles in place.
class TestIngredientsViewModel : public QObject
{
    Q_OBJECT

private:
    static FoodIngredient ingredient(qint64 calories, qint64 protein, qint64 carbs, qint64 fats, bool added)
    {
        // Calories come first in the helper but last in the struct, so the arguments are reordered
        // here. Each call makes a new id.
        return FoodIngredient { QUuid::createUuid(), QStringLiteral("x"), protein, carbs, fats, calories,
            added };
    }

private slots:
    void excludedSums_data()
    {
        QTest::addColumn<QList<FoodIngredient>>("list");
        QTest::addColumn<QList<qint64>>("sums"); // calories, carbs, protein, fats
        QTest::newRow("empty") << QList<FoodIngredient> {} << QList<qint64> { 0, 0, 0, 0 };
        QTest::newRow("all counted") << QList<FoodIngredient> { ingredient(120, 10, 5, 8, true) }
                                     << QList<qint64> { 0, 0, 0, 0 };
        QTest::newRow("one excluded")
            << QList<FoodIngredient> { ingredient(120, 10, 5, 8, false) } << QList<qint64> { 120, 5, 10, 8 };
        // The middle ingredient is counted and must add nothing: calories 120 + 30 = 150, carbs 5
        // + 4 = 9, protein 10 + 2 = 12, fats 8 + 6 = 14.
        QTest::newRow("only the excluded add up") << QList<FoodIngredient> { ingredient(120, 10, 5, 8, false),
            ingredient(300, 1, 2, 3, true), ingredient(30, 2, 4, 6, false) }
                                                  << QList<qint64> { 150, 9, 12, 14 };
    }
    void excludedSums()
    {
        QFETCH(QList<FoodIngredient>, list);
        QFETCH(QList<qint64>, sums);
        IngredientsViewModel model;
        model.setIngredients(list);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE((QList<qint64> { model.excludedCalories(), model.excludedCarbs(), model.excludedProtein(),
                     model.excludedFats() }),
            sums);
    }

    // A toggle flips one element in place: the same id (the same card), a different value
    // and hash, and the sums follow; toggling back restores them.
    void toggleKeepsIdentity()
    {
        IngredientsViewModel model;
        const FoodIngredient before = ingredient(120, 10, 5, 8, true);
        model.setIngredients({ ingredient(10, 1, 1, 1, true), before });
        // The spies start after setIngredients, so the counts of 1 below belong to the first
        // toggle alone.
        QSignalSpy changed(&model, &IngredientsViewModel::ingredientsChanged);
        QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);

        QVERIFY(model.toggle(1));
        const FoodIngredient after = model.ingredients().at(1);
        QCOMPARE(after.id, before.id);
        QVERIFY(!(after == before));
        QVERIFY(qHash(after, 1) != qHash(before, 1));
        QCOMPARE(model.excludedCalories(), 120);
        QCOMPARE(model.data(model.index(1), IngredientsViewModel::IsAddedRole).toBool(), false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().at(0).toModelIndex().row(), 1);

        QVERIFY(model.toggle(1));
        QCOMPARE(model.ingredients().at(1), before);
        QCOMPARE(model.excludedCalories(), 0);
        QCOMPARE(model.count(), 2); // nothing is ever removed
    }

    void toggleOutsideTheList()
    {
        IngredientsViewModel model;
        model.setIngredients({ ingredient(10, 1, 1, 1, true) });
        QSignalSpy changed(&model, &IngredientsViewModel::ingredientsChanged);
        // With one ingredient only row 0 exists; -1 and 1 are the nearest rows outside it at
        // either end.
        QVERIFY(!model.toggle(-1));
        QVERIFY(!model.toggle(1));
        QCOMPARE(changed.count(), 0);
        QVERIFY(model.ingredients().first().isAdded);
    }
};

// An item model needs no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestIngredientsViewModel)
#include "tst_ingredientsviewmodel.moc"
