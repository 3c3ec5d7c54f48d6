/*
 * Checks the conversions between store rows and the app's value types, mostly by writing through
 * the store's actions or raw SQL, reading the column with a scalar query, and converting the row
 * back. Raw SQL is used where a test needs column values picked by hand, such as text in a bytes
 * column. A few tests fill entities in memory and need no store. Tests with a matching _data slot
 * run once per named row, and each run that needs a store makes its own ScopedStore, so a plain
 * SELECT without WHERE meets just the row that run wrote.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/IngredientsTransformer.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

// Records written to rows and read back: alcohol ratio, health score, ingredient bytes,
// exercise types, weight units, missing ids, and 32-bit columns.
class TestStoreRows : public QObject
{
    Q_OBJECT

    static FoodIngredient ingredient(const QString &name, bool added)
    {
        // The numbers are protein, carbs, fats and calories, in the order the aggregate declares
        // them; the JSON in ingredientColumns_data uses the same values.
        return FoodIngredient { QUuid::createUuid(), name, 3, 10, 2, 70, added };
    }

    static FoodEntityPtr storedFood(ScopedStore &store, const QUuid &id)
    {
        // The context is reset before the fetch so that the row comes from the table and not from
        // the object that addFood left in the context. Without it a column that was never written
        // could go unnoticed.
        store.context().reset();
        return FoodActionsCoreData::fetchFoodEntity(store, id);
    }

private slots:
    void foodRoundTrip()
    {
        ScopedStore store;
        Food food = sampleFood();
        food.ethanolCarbRatio = 0.25;
        food.image = QStringLiteral("photo.png");
        food.barcode = QStringLiteral("4006381333931");
        food.healthRating = HealthRating { 7, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        // One ingredient is added and one is not, so a flag that is lost or fixed to one value on
        // the way through the bytes makes the comparison of the whole food fail.
        food.ingredients = QList<FoodIngredient> { ingredient(QStringLiteral("oats"), true),
            ingredient(QStringLiteral("honey"), false) };
        FoodActionsCoreData::addFood(store, food);

        const auto row = storedFood(store, food.id);
        // QVERIFY leaves the test on failure, which keeps the dereference on the next line from
        // meeting a null pointer.
        QVERIFY(row);
        const auto back = EntityConversions::food(*row);
        QVERIFY(back);
        QCOMPARE(*back, food);
        // UUIDs are kept as upper-case text.
        QCOMPARE(store.scalar(QStringLiteral("SELECT id FROM FoodEntity")).toString(),
            food.id.toString(QUuid::WithoutBraces).toUpper());
    }

    void alcoholRatio_data()
    {
        QTest::addColumn<QVariant>("ratio");
        QTest::addColumn<double>("stored");
        // The column has no null for a missing ratio: -1 stands for it. Zero is a real ratio and
        // must stay apart from it, which the next row checks.
        QTest::newRow("absent") << QVariant() << -1.0;
        QTest::newRow("zero") << QVariant(0.0) << 0.0;
        QTest::newRow("quarter") << QVariant(0.25) << 0.25;
    }
    void alcoholRatio()
    {
        QFETCH(QVariant, ratio);
        QFETCH(double, stored);
        ScopedStore store;
        Food food = sampleFood();
        // With the "absent" row nothing is assigned, so this run relies on sampleFood having no
        // ratio of its own.
        if (ratio.isValid())
            food.ethanolCarbRatio = ratio.toDouble();
        FoodActionsCoreData::addFood(store, food);
        QCOMPARE(store.scalar(QStringLiteral("SELECT ethanolCarbRatio FROM FoodEntity")).toDouble(), stored);
        // Both sides are optionals, so an absent ratio must come back as absent and not as the -1
        // in the column.
        QCOMPARE(
            EntityConversions::food(*storedFood(store, food.id))->ethanolCarbRatio, food.ethanolCarbRatio);

        // Saved foods live in a table of their own with their own conversion, so the same three
        // cases are checked there again.
        SavedFood saved = SavedFood::fromFood(food, false);
        SavedFoodActions::addSavedFood(store, saved);
        QCOMPARE(
            store.scalar(QStringLiteral("SELECT ethanolCarbRatio FROM SavedFoodEntity")).toDouble(), stored);
        QCOMPARE(EntityConversions::savedFood(*SavedFoodActions::fetchSavedFood(store, *saved.id))
                     .ethanolCarbRatio,
            food.ethanolCarbRatio);
    }

    void anyNegativeRatioReadsAbsent()
    {
        // The entity is filled by hand because addFood would write -1 for a missing ratio. Date
        // and name are set since the conversion gives no food without them, and its result is
        // dereferenced below.
        FoodEntity row;
        row.date = QDateTime::currentDateTimeUtc();
        row.name = QStringLiteral("x");
        // Not the -1 that is written for "absent": reading tests the sign, so -0.5 gives no ratio
        // either.
        row.ethanolCarbRatio = -0.5;
        QVERIFY(!EntityConversions::food(row)->ethanolCarbRatio);
    }

    void healthRatingNeedsThreeTips_data()
    {
        QTest::addColumn<QStringList>("tips"); // "-" for an absent tip
        QTest::addColumn<bool>("present");
        QTest::newRow("three") << QStringList { "a", "b", "c" } << true;
        // An empty text is a tip that is there; a null column is one that is not. Testing for
        // emptiness in the conversion would break this row.
        QTest::newRow("empty texts count") << QStringList { "", "", "" } << true;
        QTest::newRow("no third") << QStringList { "a", "b", "-" } << false;
        QTest::newRow("no first") << QStringList { "-", "b", "c" } << false;
        QTest::newRow("none") << QStringList { "-", "-", "-" } << false;
    }
    void healthRatingNeedsThreeTips()
    {
        QFETCH(QStringList, tips);
        QFETCH(bool, present);
        ScopedStore store;
        // Id, date, name and rating, followed by the three tips appended below: seven values for
        // the seven placeholders. The rating is 8 in each run, so the tips alone decide whether a
        // health rating is read.
        QVariantList values { StoreValue::uuidText(QUuid::createUuid()), 0LL, QStringLiteral("Soup"), 8 };
        // "-" becomes a null of type QString, which is bound as SQL NULL, while "" is bound as an
        // empty text.
        for (const QString &tip : tips)
            values.append(
                tip == QLatin1String("-") ? QVariant(QMetaType::fromType<QString>()) : QVariant(tip));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO FoodEntity (id, date, name, rating, tip1, tip2, tip3) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            values));
        const auto rows = store.context().fetch<FoodEntity>(FoodEntity::fetchRequest());
        QCOMPARE(rows.size(), 1);
        const auto food = EntityConversions::food(*rows.first());
        QCOMPARE(food->healthRating.has_value(), present);
        if (present)
            QCOMPARE(food->healthRating->rating, 8);

        // The saved row takes its tips from the fetched one, nulls included, so both kinds of food
        // are judged on the same input.
        const SavedFood saved = EntityConversions::savedFood([&] {
            SavedFoodEntity row;
            row.name = QStringLiteral("Soup");
            row.rating = 8;
            row.tip1 = rows.first()->tip1;
            row.tip2 = rows.first()->tip2;
            row.tip3 = rows.first()->tip3;
            return row;
        }());
        // For a saved food the rule is checked after it is turned into a Food. A rating of 8 with
        // tips "a", "b" and no third must give no health rating on this path too.
        QCOMPARE(Food::fromSavedFood(saved, false).healthRating.has_value(), present);
    }

    void ingredientColumns_data()
    {
        QTest::addColumn<QVariant>("column");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("count");
        const QByteArray one = R"([{"id":"0F3E2A2C-5F0B-4B59-9F57-1E0C5B7B6D11","name":"oats","protein":3,)"
                               R"("carbs":10,"fats":2,"calories":70,"isAdded":true}])";
        // Absent and empty are different results: a null column gives no list, while the bytes
        // "[]" give a list of size 0.
        QTest::newRow("null") << QVariant(QMetaType::fromType<QByteArray>()) << false << 0;
        QTest::newRow("empty array bytes") << QVariant(QByteArray("[]")) << true << 0;
        QTest::newRow("one ingredient") << QVariant(one) << true << 1;
        // Bytes that cannot be parsed still count as a list that is there, with nothing in it. The
        // same holds for the next row, whose object has a name but no other field.
        QTest::newRow("garbage bytes") << QVariant(QByteArray("{oops")) << true << 0;
        QTest::newRow("incomplete object") << QVariant(QByteArray(R"([{"name":"oats"}])")) << true << 0;
        // The type of the value decides before its content does: "[]" as text gives no list,
        // though the same characters as bytes give an empty one.
        QTest::newRow("text, not bytes") << QVariant(QStringLiteral("[]")) << false << 0;
        QTest::newRow("number, not bytes") << QVariant(42) << false << 0;
    }
    void ingredientColumns()
    {
        QFETCH(QVariant, column);
        QFETCH(bool, present);
        QFETCH(int, count);
        ScopedStore store;
        // Date and name are fixed to 0 and 'x' because a food row lacking either converts to
        // nothing, and the column under test would never be looked at.
        QVERIFY(store.exec(
            QStringLiteral("INSERT INTO FoodEntity (id, date, name, ingredients) VALUES (?, 0, 'x', ?)"),
            { StoreValue::uuidText(QUuid::createUuid()), column }));
        QVERIFY(store.exec(
            QStringLiteral("INSERT INTO SavedFoodEntity (name, ingredients) VALUES ('x', ?)"), { column }));
        const auto food
            = EntityConversions::food(*store.context().fetch<FoodEntity>(FoodEntity::fetchRequest()).first());
        QCOMPARE(food->ingredients.has_value(), present);
        if (present)
            QCOMPARE(food->ingredients->size(), count);

        // Capturing starts after the food was converted, so the single line counted below belongs
        // to reading the saved food. That line is expected for null and unreadable columns as
        // well.
        LogCapture log;
        const auto saved = EntityConversions::savedFood(
            *store.context().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()).first());
        QCOMPARE(saved.ingredients.has_value(), present);
        if (present)
            QCOMPARE(saved.ingredients->size(), count);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("Ingredients -> ")));
        // What the user ate stays out of the log.
        QVERIFY2(!log.lines().first().contains(QStringLiteral("oats")), qPrintable(log.lines().first()));
    }

    void transformerDirections()
    {
        const QVariant empty = QVariant::fromValue(QList<FoodIngredient>());
        // An empty list is written as "[]" and not as null, which is what lets it be told from an
        // absent list when read back.
        QCOMPARE(IngredientsTransformer::transformedValue(empty), QVariant(QByteArray("[]")));
        const QVariant back = IngredientsTransformer::reverseTransformedValue(QByteArray("[]"));
        QVERIFY(back.isValid());
        QVERIFY(back.value<QList<FoodIngredient>>().isEmpty());

        // A value of the wrong type gives an invalid QVariant in either direction. The text "[]"
        // is among them, so neither direction may quietly convert a string to bytes.
        for (const QVariant &odd : { QVariant(QStringLiteral("[]")), QVariant(7), QVariant() }) {
            QVERIFY(!IngredientsTransformer::transformedValue(odd).isValid());
            QVERIFY(!IngredientsTransformer::reverseTransformedValue(odd).isValid());
        }
        // The transformer itself reports unreadable bytes as invalid; it is the entity conversions
        // that turn them into an empty list, as the "garbage bytes" row above shows.
        QVERIFY(!IngredientsTransformer::reverseTransformedValue(QByteArray("nope")).isValid());
    }

    void rowWithoutIdGetsAFreshOneEachTime()
    {
        FoodEntity food;
        food.date = QDateTime::currentDateTimeUtc();
        food.name = QStringLiteral("x");
        // The same row is converted twice. The id is made up during conversion and not written to
        // the row, so two reads of a row without an id cannot be matched by id.
        const auto a = EntityConversions::food(food);
        const auto b = EntityConversions::food(food);
        QVERIFY(!a->id.isNull());
        QVERIFY(a->id != b->id);

        ExerciseEntity exercise;
        // An exercise without a date takes the clock's time, so the conversion needs a clock even
        // though this check looks at ids alone.
        const FixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC));
        QVERIFY(EntityConversions::exercise(exercise, clock).id
            != EntityConversions::exercise(exercise, clock).id);
    }

    void foodWithoutDateOrNameIsLeftOut()
    {
        // One complete row and two that each lack a single field: if either check were dropped,
        // the list would hold two foods and not one.
        auto complete = std::make_shared<FoodEntity>();
        complete->date = QDateTime::currentDateTimeUtc();
        complete->name = QStringLiteral("kept");
        auto noName = std::make_shared<FoodEntity>();
        noName->date = complete->date;
        auto noDate = std::make_shared<FoodEntity>();
        noDate->name = QStringLiteral("no date");
        const auto foods = EntityConversions::foods({ complete, noName, noDate });
        QCOMPARE(foods.size(), 1);
        QCOMPARE(foods.first().name, QStringLiteral("kept"));
    }

    void exerciseTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("running") << int(ExerciseType::running) << "running";
        QTest::newRow("weightLifting") << int(ExerciseType::weightLifting) << "weightLifting";
        QTest::newRow("custom") << int(ExerciseType::custom) << "custom";
    }
    void exerciseTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        ScopedStore store;
        Exercise exercise = sampleExercise();
        exercise.type = ExerciseType(type);
        // Source and external calories are set to values that the row does not carry, so that the
        // read below can show they come back as native and absent.
        exercise.source = Exercise::DataSource::external;
        exercise.externalCalories = 250;
        exercise.name.reset();
        exercise.text.reset();
        ExerciseActions::addExercise(store, exercise);
        QCOMPARE(store.scalar(QStringLiteral("SELECT type FROM ExerciseEntity")).toString(), text);
        // Absent texts must be stored as NULL and not as empty strings; SQLite gives 1 here when
        // both columns are null.
        QVERIFY(store.scalar(QStringLiteral("SELECT name IS NULL AND text IS NULL FROM ExerciseEntity"))
                    .toBool());

        store.context().reset();
        const Exercise back = EntityConversions::exercise(
            *ExerciseActions::fetchEntity(store, exercise.id), store.controller().clock());
        QCOMPARE(back.source, Exercise::DataSource::native);
        QVERIFY(!back.externalCalories);
        // The expected value is the original with those two fields changed, so comparing it whole
        // also covers the type, the date and the remaining fields.
        Exercise expected = exercise;
        expected.source = Exercise::DataSource::native;
        expected.externalCalories.reset();
        QCOMPARE(back, expected);
    }

    void unknownExerciseTypeAndMissingDate()
    {
        const FixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC));
        ExerciseEntity row;
        // Type names are matched with their case: "Running" is not "running" and falls back to
        // custom, not to an error.
        row.type = QStringLiteral("Running");
        const Exercise exercise = EntityConversions::exercise(row, clock);
        QCOMPARE(exercise.type, ExerciseType::custom);
        // The row has no date, so the clock's time stands in. A fixed clock makes that time exact
        // enough to compare.
        QCOMPARE(exercise.date, clock.now());
    }

    void weightUnits_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<bool>("metric");
        QTest::newRow("imperial") << QVariant(QStringLiteral("imperial")) << false;
        QTest::newRow("metric") << QVariant(QStringLiteral("metric")) << true;
        // Metric is the fallback: the exact text "imperial" gives imperial, while another spelling
        // or a null column gives metric.
        QTest::newRow("other case") << QVariant(QStringLiteral("Imperial")) << true;
        QTest::newRow("none") << QVariant(QMetaType::fromType<QString>()) << true;
    }
    void weightUnits()
    {
        QFETCH(QVariant, text);
        QFETCH(bool, metric);
        ScopedStore store;
        const QUuid id = QUuid::createUuid();
        // The id goes in through uuidText so that it has the text form fetchEntity looks for;
        // another form of the same id would not be found.
        QVERIFY(store.exec(QStringLiteral("INSERT INTO WeightLogEntity (id, date, measurementType, weight) "
                                          "VALUES (?, 1000, ?, 80)"),
            { StoreValue::uuidText(id), text }));
        const auto log = EntityConversions::weightLog(*WeightLogActions::fetchEntity(store, id));
        QVERIFY(log);
        QCOMPARE(log->isMetric(), metric);
        QCOMPARE(log->weight, 80);
    }

    void wholeNumbersAreClampedNotWrapped()
    {
        ScopedStore store;
        Food food = sampleFood();
        // Both values lie outside 32 bits. Cut down to the low 32 bits, 5000000000 would become
        // 705032704, a believable but wrong number; clamping gives the nearest limit, 2147483647,
        // and -2147483648 for the negative one.
        food.servingCalories = 5'000'000'000LL;
        food.carbs = -5'000'000'000LL;
        LogCapture log;
        FoodActionsCoreData::addFood(store, food);
        // One line is logged for each clamped field, servingCalories first. The count is taken
        // before the food is read back, so it covers the write alone.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().first().contains(QStringLiteral("servingCalories")));
        const auto back = EntityConversions::food(*storedFood(store, food.id));
        QCOMPARE(back->servingCalories, qint64(2147483647));
        QCOMPARE(back->carbs, qint64(-2147483648LL));
    }
};

// The tests need no window system, so a core application is enough. The moc include that follows
// is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStoreRows)
#include "tst_storerows.moc"
