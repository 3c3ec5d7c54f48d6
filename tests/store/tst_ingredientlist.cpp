/*
 * Compares foods whose ingredient list is decoded late from stored bytes with foods that were
 * given the finished list. Both kinds are built by one helper with fixed field values, so the only
 * thing that can differ is how the list arrived. The tests then cover reading, editing one of
 * several copies, and first reads from several threads, where the copies share state.
 */
#include <QtTest>

#include "model/Food.h"
#include "store/IngredientsTransformer.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// A food read from the store keeps its ingredient list as stored bytes until it is read.
// Such a food must read, compare, hash and total exactly as one whose list was decoded at
// once; copies share the one decode but never each other's edits.
class TestIngredientList : public QObject
{
    Q_OBJECT

    static QList<FoodIngredient> twoIngredients()
    {
        return { { QUuid::createUuid(), QStringLiteral("rice"), 3, 40, 1, 180, true },
            { QUuid::createUuid(), QStringLiteral("sauce"), 1, 10, 8, 120, false } };
    }

    static Food foodWith(IngredientList ingredients)
    {
        // The id and date are constants because two foods built separately have to compare equal
        // and hash alike. A generated id would make each pair differ.
        Food food;
        food.id = QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        food.date = QDateTime::fromSecsSinceEpoch(1700000000);
        food.name = QStringLiteral("Rice bowl");
        food.servingCalories = 500;
        food.carbs = 60;
        food.protein = 12;
        food.fats = 15;
        food.quantity = 2;
        // The parameter type accepts stored bytes, an optional list or a plain list, so one helper
        // builds both sides of a comparison.
        food.ingredients = std::move(ingredients);
        return food;
    }

private slots:
    void storedBytesReadAsTheDecodedList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QList<FoodIngredient>>>("expected");
        const QList<FoodIngredient> two = twoIngredients();
        QTest::newRow("two ingredients") << IngredientsTransformer::encode(two) << std::optional(two);
        QTest::newRow("empty list") << QByteArray("[]") << std::optional(QList<FoodIngredient>());
        // Undecodable bytes give a list that is present but empty, not an absent one, so has_value
        // holds for this row too.
        QTest::newRow("bytes that do not decode")
            << QByteArray("{oops") << std::optional(QList<FoodIngredient>());
        QTest::newRow("no bytes") << QByteArray() << std::optional(QList<FoodIngredient>());
    }

    void storedBytesReadAsTheDecodedList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QList<FoodIngredient>>, expected);
        // The decoder is handed over as a function along with the bytes, so it can be run when the
        // list is first needed.
        const Food stored = foodWith(IngredientList::fromStoredBytes(bytes, &IngredientsTransformer::decode));
        const Food decoded = foodWith(expected);

        QVERIFY(stored.ingredients.has_value());
        QCOMPARE(stored.ingredients.get(), expected);
        QCOMPARE(*stored.ingredients, *expected);
        QVERIFY(stored == decoded);
        // Foods that compare equal must also hash equally, or a hashed container would treat them
        // as different entries.
        QCOMPARE(qHash(stored), qHash(decoded));
        QCOMPARE(stored.totalCalories(), decoded.totalCalories());
        QCOMPARE(stored.totalFats(), decoded.totalFats());
        QCOMPARE(stored.ingredientsVariant(), decoded.ingredientsVariant());
        QCOMPARE(stored.toJson(), decoded.toJson());
    }

    // An edit through one copy (the food page toggling an ingredient) leaves the other
    // copies, which share the stored bytes, as they were.
    void editsStayWithTheirCopy_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("edited before any read") << false;
        QTest::newRow("edited after the shared decode") << true;
    }

    void editsStayWithTheirCopy()
    {
        QFETCH(bool, readFirst);
        const QList<FoodIngredient> two = twoIngredients();
        const Food original = foodWith(IngredientList::fromStoredBytes(
            IngredientsTransformer::encode(two), &IngredientsTransformer::decode));
        Food copy = original;
        // Reading through a const reference picks the read-only access, so this step decodes the
        // list without starting an edit.
        if (readFirst)
            QCOMPARE(std::as_const(copy).ingredients->size(), 2);
        const qint64 before = original.totalCalories();

        (*copy.ingredients)[1].isAdded = true;
        // The sauce was switched on and the rice is now removed, so the copy holds one ingredient
        // with isAdded true while the original keeps both with their first flags.
        copy.ingredients->removeFirst();

        QCOMPARE(original.ingredients.get(), std::optional(two));
        QCOMPARE(original.totalCalories(), before);
        QCOMPARE(copy.ingredients->size(), 1);
        QVERIFY(copy.ingredients->constFirst().isAdded);
        QVERIFY(copy != original);
        QVERIFY(copy.totalCalories() != before);

        // Reset makes the list absent, which is different from empty, and it must reach this copy
        // alone.
        copy.ingredients.reset();
        QVERIFY(!copy.ingredients);
        QVERIFY(original.ingredients);
    }

    // Copies handed to worker threads may all read first at once; every one sees the list.
    void concurrentFirstReadsSeeOneList()
    {
        const QList<FoodIngredient> two = twoIngredients();
        // A race between threads shows only now and then, so the round is repeated, each time with
        // a new food that nobody has read yet.
        for (int round = 0; round < 50; ++round) {
            const Food food = foodWith(IngredientList::fromStoredBytes(
                IngredientsTransformer::encode(two), &IngredientsTransformer::decode));
            QList<QFuture<qint64>> reads;
            // Each lambda captures its own Food, copied on this thread before the worker starts.
            // The workers therefore share the stored bytes but no Food object.
            for (int i = 0; i < 4; ++i)
                reads.append(QtConcurrent::run([copy = food] { return copy.totalCarbs(); }));
            // result waits for its worker, so all four reads are over before the food itself is
            // read below.
            for (QFuture<qint64> &read : reads)
                QCOMPARE(read.result(), foodWith(two).totalCarbs());
            QCOMPARE(food.ingredients.get(), std::optional(two));
        }
    }
};

QTEST_GUILESS_MAIN(TestIngredientList)
#include "tst_ingredientlist.moc"
