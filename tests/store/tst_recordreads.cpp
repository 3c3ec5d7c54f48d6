/*
 * Reads the same rows twice, once directly through RecordReads and once by fetching entity objects
 * and converting them, and requires equal records. The direct read comes first in these tests, so
 * it cannot profit from objects the other read has brought into the context. For odd column values
 * the rows are first written normally, then changed by SQL, and the context is reset so that both
 * reads meet the changed rows. Some tests also compare with the values written, because two reads
 * could agree and both be wrong.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "store/EntityConversions.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/IngredientsTransformer.h"
#include "store/RecordReads.h"

// Records read straight from rows against records converted from the fetched row objects:
// every field, odd and missing column values, and objects the context holds with unsaved
// edits or deletes.
class TestRecordReads : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };

    // Gives the optional fields real values, so a column that one read forgets or mixes up shows
    // as a difference. The minute sets the time after 08:00 and with it the place in a list sorted
    // by date.
    static Food fullFood(const QString &name, int minute)
    {
        Food food = sampleFood(name, QDateTime(QDate(2026, 12, 14), QTime(8, minute), Qt::UTC));
        food.ethanolCarbRatio = 0.25;
        food.image = QStringLiteral("photo.png");
        food.barcode = QStringLiteral("4006381333931");
        food.healthRating = HealthRating { 7, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        // Two entries with differing values, one with a letter outside ASCII, so order and text
        // encoding are compared too.
        food.ingredients
            = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("oats"), 3, 10, 2, 70, true },
                  { QUuid::createUuid(), QStringLiteral("hon\u00e9y"), 1, 20, 0, 80, false } };
        food.isBookmarked = true;
        food.bookmarkedDate = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        food.isOriginal = false;
        food.originalId = QUuid::createUuid();
        return food;
    }

    // Newest first. Both reads are given the same request, so their lists can be compared index by
    // index.
    static FetchRequest foodsByDate()
    {
        return FoodEntity::fetchRequest().sortedBy(QStringLiteral("date"), false);
    }

    // Rows without an id read with a fresh one on each path: compared apart.
    template<class Record> static void compareIgnoringFreshIds(QList<Record> direct, QList<Record> converted)
    {
        // Must come before the loop, which uses one index for both lists. A failed QCOMPARE
        // returns from this helper alone; the calling test is marked as failed but runs on.
        QCOMPARE(direct.size(), converted.size());
        for (qsizetype i = 0; i < direct.size(); ++i) {
            QVERIFY(!direct[i].id.isNull());
            // The lists are copies, so overwriting ids here does not touch the caller's. What
            // remains to compare is the other fields.
            direct[i].id = converted[i].id;
        }
        QCOMPARE(direct, converted);
    }

private slots:
    // Each row gets the full food's values, then the change; a second full row stays as written.
    void foodsMatchConvertedRows_data()
    {
        // The change is the SET part of an UPDATE on one of two foods; expected is how many of the
        // two are still read, so 1 means the changed one is left out.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("expected");
        QTest::newRow("as written") << QString() << 2;
        QTest::newRow("no date") << QStringLiteral("date = NULL") << 1;
        // A missing name drops the food, while the empty one in the next row is still a name and
        // keeps it.
        QTest::newRow("no name") << QStringLiteral("name = NULL") << 1;
        QTest::newRow("empty name") << QStringLiteral("name = ''") << 2;
        QTest::newRow("no id") << QStringLiteral("id = NULL") << 2;
        QTest::newRow("lower-case id")
            << QStringLiteral("id = lower(id), originalId = lower(originalId)") << 2;
        QTest::newRow("id not a uuid") << QStringLiteral("id = 'nope', originalId = 42") << 2;
        QTest::newRow("optional texts absent")
            << QStringLiteral("image = NULL, barcode = NULL, bookmarkedDate = NULL, originalId = NULL") << 2;
        QTest::newRow("two tips only") << QStringLiteral("tip2 = NULL") << 2;
        QTest::newRow("tips as numbers") << QStringLiteral("tip1 = 1, tip2 = 2.5, tip3 = X'41'") << 2;
        QTest::newRow("numbers as bytes") << QStringLiteral(
            "carbs = X'01', quantity = X'02', ethanolCarbRatio = X'', isOriginal = X'00', "
            "isBookmarked = X'01'") << 2;
        // A numeric SQLite column turns text such as '12' into a number when storing it but keeps
        // 'abc' as text, so the reads can meet either kind.
        QTest::newRow("numbers as text")
            << QStringLiteral("carbs = '12', protein = 'abc', quantity = '1.5', ethanolCarbRatio = '0.5', "
                              "isBookmarked = 'true', isOriginal = 'false'")
            << 2;
        // 99999999999 does not fit in 32 bits, whose signed limit is 2147483647, so a read through
        // a plain int would show up here.
        QTest::newRow("fractions and huge numbers") << QStringLiteral(
            "carbs = 12.7, protein = -3.5, fats = 99999999999, servingCalories = -99999999999, "
            "quantity = 3, isBookmarked = 2.0") << 2;
        QTest::newRow("negative ratio") << QStringLiteral("ethanolCarbRatio = -0.5") << 2;
        // A date that is text counts as no date, even when it is well formed, so the food is left
        // out as with NULL.
        QTest::newRow("date as text") << QStringLiteral("date = '2026-12-14T09:00:00Z'") << 1;
        // A real number still counts as a date: 1.5e12 milliseconds is 14 July 2017, 02:40 UTC.
        QTest::newRow("dates as real") << QStringLiteral("date = 1.5e12, bookmarkedDate = 1.5e12") << 2;
        QTest::newRow("ingredients absent") << QStringLiteral("ingredients = NULL") << 2;
        QTest::newRow("ingredients empty blob") << QStringLiteral("ingredients = X''") << 2;
        // Unreadable ingredients do not cost the food itself; both foods are still expected.
        QTest::newRow("ingredients garbage") << QStringLiteral("ingredients = CAST('{oops' AS BLOB)") << 2;
        QTest::newRow("ingredients as text") << QStringLiteral("ingredients = '[]'") << 2;
        QTest::newRow("ingredients as number") << QStringLiteral("ingredients = 7") << 2;
    }
    void foodsMatchConvertedRows()
    {
        QFETCH(QString, change);
        QFETCH(int, expected);
        ScopedStore store;
        const Food changed = fullFood(QStringLiteral("Changed"), 30);
        FoodActionsCoreData::addFood(store, changed);
        FoodActionsCoreData::addFood(store, fullFood(QStringLiteral("Kept"), 45));
        // The WHERE clause looks at the row before the change, so the food is found by its old id
        // even when the change replaces that id.
        if (!change.isEmpty())
            QVERIFY(store.exec(QStringLiteral("UPDATE FoodEntity SET %1 WHERE id = ?").arg(change),
                { StoreValue::uuidText(changed.id) }));
        // Drops the objects held since the foods were added; otherwise their old values could hide
        // the change made by SQL.
        store.context().reset();

        const QList<Food> direct = RecordReads::foods(store.context(), foodsByDate());
        const QList<Food> converted
            = EntityConversions::foods(store.context().fetch<FoodEntity>(foodsByDate()));
        QCOMPARE(direct.size(), expected);
        compareIgnoringFreshIds(direct, converted);
        if (change.isEmpty()) {
            // Changed is dated 08:30 and Kept 08:45, so with the newest first the changed food is
            // last.
            QCOMPARE(direct.last().id, changed.id);
            QCOMPARE(direct.last().healthRating, changed.healthRating);
            QCOMPARE(direct.last().ingredients, changed.ingredients);
        }
    }

    void conditionsOrderAndLimitApply()
    {
        ScopedStore store;
        // Food 0 to Food 4 at 08:00, 08:10 and so on to 08:40. The condition from 08:10 drops Food
        // 0, names in falling order give 4, 3, 2, 1, and the limit of 3 cuts off Food 1.
        for (int i = 0; i < 5; ++i)
            FoodActionsCoreData::addFood(store, fullFood(QStringLiteral("Food %1").arg(i), i * 10));
        const FetchRequest request
            = FoodEntity::fetchRequest()
                  .where(QStringLiteral("date"), QDateTime(QDate(2026, 12, 14), QTime(8, 10), Qt::UTC),
                      Condition::GreaterOrEqual)
                  .sortedBy(QStringLiteral("name"), false)
                  .limit(3);
        const QList<Food> direct = RecordReads::foods(store.context(), request);
        QCOMPARE(direct, EntityConversions::foods(store.context().fetch<FoodEntity>(request)));
        QCOMPARE(direct.size(), 3);
        QCOMPARE(direct.first().name, QStringLiteral("Food 4"));
        QCOMPARE(direct.last().name, QStringLiteral("Food 2"));
    }

    // Objects held with unsaved changes win over their rows; deleted ones are left out.
    void heldObjectsWinOverTheirRows()
    {
        ScopedStore store;
        QList<Food> written;
        for (int i = 0; i < 4; ++i) {
            written.append(fullFood(QStringLiteral("Food %1").arg(i), i * 10));
            FoodActionsCoreData::addFood(store, written.last());
        }
        store.context().reset();
        ManagedObjectContext &context = store.context();
        const auto edited = context.fetchFirstForEditing<FoodEntity>(
            FoodEntity::fetchRequest().where(QStringLiteral("id"), written[1].id));
        QVERIFY(edited);
        edited->name = QStringLiteral("Renamed");
        edited->carbs = 99;
        // An invalid QVariant clears the column, so the food must read as having no ingredients,
        // although its row still has them.
        edited->ingredients = QVariant();
        const auto deleted = context.fetchFirst<FoodEntity>(
            FoodEntity::fetchRequest().where(QStringLiteral("id"), written[2].id));
        // Only marked in the context: the row stays in the table until the save, so the direct
        // read has to leave it out itself.
        context.deleteObject(deleted);
        // Inserted and not yet saved: not a row, so not read.
        auto inserted = context.insertNew<FoodEntity>();
        FoodActionsCoreData::writeCommon(*inserted, fullFood(QStringLiteral("Unsaved"), 5));
        QVERIFY(context.hasChanges());

        const QList<Food> direct = RecordReads::foods(context, foodsByDate());
        QCOMPARE(direct, EntityConversions::foods(context.fetch<FoodEntity>(foodsByDate())));
        // Of the foods at 08:30, 08:20, 08:10 and 08:00 the one at 08:20 is deleted, and the
        // unsaved one at 08:05 is not a row yet.
        QCOMPARE(direct.size(), 3);
        QCOMPARE(direct[0].id, written[3].id);
        QCOMPARE(direct[1].id, written[1].id);
        QCOMPARE(direct[1].name, QStringLiteral("Renamed"));
        QCOMPARE(direct[1].carbs, qint64(99));
        QVERIFY(!direct[1].ingredients);
        QCOMPARE(direct[2].id, written[0].id);
        QCOMPARE(direct[2].ingredients, written[0].ingredients);
        // The edits read are the ones saved: after the save the rows read the same.
        context.save();
        // Without the reset the objects still held could answer in place of the saved rows.
        context.reset();
        QList<Food> saved = RecordReads::foods(context, foodsByDate());
        QCOMPARE(saved.size(), 4);
        // Dated 08:05, the new food now sorts between 08:10 and 08:00, at index 2. Once it is
        // taken out, the rest must equal the list read before the save.
        QCOMPARE(saved.takeAt(2).name, QStringLiteral("Unsaved"));
        QCOMPARE(saved, direct);
    }

    void exercisesMatchConvertedRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("as written") << QString();
        QTest::newRow("no id") << QStringLiteral("id = NULL");
        // Unlike a food, an exercise without a date is still read: one record is expected for each
        // change here.
        QTest::newRow("no date") << QStringLiteral("date = NULL");
        QTest::newRow("texts absent") << QStringLiteral("name = NULL, type = NULL, text = NULL");
        QTest::newRow("unknown type") << QStringLiteral("type = 'juggling'");
        QTest::newRow("odd numbers") << QStringLiteral(
            "met = '4.5', weight = X'01', duration = 1e12, intensity = 'x'");
    }
    void exercisesMatchConvertedRows()
    {
        QFETCH(QString, change);
        ScopedStore store(true, &m_clock);
        Exercise exercise;
        exercise.id = QUuid::createUuid();
        exercise.date = QDateTime(QDate(2026, 12, 14), QTime(7, 0), Qt::UTC);
        exercise.name = QStringLiteral("Run");
        exercise.type = ExerciseType::running;
        exercise.text = QStringLiteral("easy");
        exercise.duration = 30;
        exercise.intensity = 0.5;
        exercise.met = 9.8;
        exercise.weight = 70;
        ExerciseActions::addExercise(store, exercise);
        // No WHERE clause is needed, as the table holds this one exercise.
        if (!change.isEmpty())
            QVERIFY(store.exec(QStringLiteral("UPDATE ExerciseEntity SET %1").arg(change)));
        store.context().reset();

        const FetchRequest request = ExerciseEntity::fetchRequest();
        // Both reads get the same fixed clock, so a value taken from the current time cannot
        // differ between them.
        const QList<Exercise> direct = RecordReads::exercises(store.context(), request, m_clock);
        QCOMPARE(direct.size(), 1);
        compareIgnoringFreshIds(
            direct, EntityConversions::exercises(store.context().fetch<ExerciseEntity>(request), m_clock));
        if (change.isEmpty())
            QCOMPARE(direct.first(), exercise);
    }
};

// The tests need no window, so the program runs with a QCoreApplication and works without a
// display.
QTEST_GUILESS_MAIN(TestRecordReads)
#include "tst_recordreads.moc"
