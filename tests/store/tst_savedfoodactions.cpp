/*
 * Each test opens its own ScopedStore, writes SavedFood values through SavedFoodActions, then
 * reads the table back as whole values with a StoreSnapshot or as a raw SQL scalar. Rows are
 * looked up by id or by original id, and the updates must leave both keys as stored. Several tests
 * compare the whole list of saved foods, so a stray extra row fails them as surely as a wrong
 * value does.
 */
#include <QtTest>

#include "StoreSnapshot.h"
#include "platform/Clock.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

// Saved-food rows: adding, finding by id and by original id, overwriting and deleting.
class TestSavedFoodActions : public QObject
{
    Q_OBJECT

    static SavedFood sample()
    {
        // Both keys are random on each call, so two samples differ only in them. The bookmark
        // date, tips and ingredients are filled so that a test clearing one of them sees a
        // difference.
        SavedFood saved;
        saved.id = QUuid::createUuid();
        saved.originalId = QUuid::createUuid();
        saved.name = QStringLiteral("Granola");
        saved.bookmarkedDate = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        saved.carbs = 30;
        saved.fats = 8;
        saved.protein = 6;
        saved.servingCalories = 210;
        saved.quantity = 1;
        saved.rating = 6;
        saved.tip1 = QStringLiteral("a");
        saved.tip2 = QStringLiteral("b");
        saved.tip3 = QStringLiteral("c");
        saved.ingredients
            = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("oats"), 1, 2, 3, 4, true } };
        return saved;
    }

private slots:
    void addTwiceMakesTwoRowsFetchFindsOne()
    {
        ScopedStore store;
        const SavedFood saved = sample();
        SavedFoodActions::addSavedFood(store, saved);
        SavedFoodActions::addSavedFood(store, saved);
        // Neither key is unique in the table: adding the same value again inserts a second row.
        QCOMPARE(store.rows(QStringLiteral("SavedFoodEntity")), 2);
        // Both rows carry this original id, yet one comes back, so the size of this list can't be
        // used to count duplicates.
        QCOMPARE(SavedFoodActions::fetchSavedFoods(store, *saved.originalId).size(), 1);
        QVERIFY(SavedFoodActions::fetchSavedFood(store, *saved.id));
        QCOMPARE(StoreSnapshot::take(store).savedFoods, QList<SavedFood>({ saved, saved }));
    }

    void updateOverwritesValuesButNeverKeys_data()
    {
        QTest::addColumn<bool>("byId");
        QTest::newRow("by original id") << false;
        QTest::newRow("by id") << true;
    }
    // The edit keeps only the key it is looked up by; the other is replaced with a random one. A
    // lookup by the wrong key would match no row and leave "Granola" in place.
    void updateOverwritesValuesButNeverKeys()
    {
        QFETCH(bool, byId);
        ScopedStore store;
        const SavedFood saved = sample();
        SavedFoodActions::addSavedFood(store, saved);

        SavedFood edited = saved;
        if (byId)
            edited.originalId = QUuid::createUuid(); // not written
        else
            edited.id = QUuid::createUuid(); // not written
        edited.isOriginal = true; // not written
        edited.name = QStringLiteral("Crunchy granola");
        // An absent optional is written as absent: the stored date and the tip "c" must both go.
        edited.bookmarkedDate.reset();
        edited.ethanolCarbRatio.reset();
        edited.tip3.reset();
        edited.servingCalories = 250;
        edited.ingredients.reset(); // absent list: the stored list stays
        byId ? SavedFoodActions::updateSavedFoodById(store, edited)
             : SavedFoodActions::updateSavedFoodByOriginalId(store, edited);

        // The edit with the unwritten parts put back: both keys, isOriginal and the ingredient
        // list.
        SavedFood expected = edited;
        expected.id = saved.id;
        expected.originalId = saved.originalId;
        expected.isOriginal = saved.isOriginal;
        expected.ingredients = saved.ingredients;
        QCOMPARE(StoreSnapshot::take(store).savedFoods, QList<SavedFood> { expected });

        // An empty list is not an absent one: it replaces the oats and is stored as the text [].
        edited.ingredients = QList<FoodIngredient> {};
        byId ? SavedFoodActions::updateSavedFoodById(store, edited)
             : SavedFoodActions::updateSavedFoodByOriginalId(store, edited);
        QCOMPARE(store.scalar(QStringLiteral("SELECT ingredients FROM SavedFoodEntity")).toByteArray(),
            QByteArray("[]"));
    }

    void updateWithoutKeyOrRowDoesNothing()
    {
        ScopedStore store;
        const SavedFood saved = sample();
        SavedFoodActions::addSavedFood(store, saved);
        // Created after the add, so that the add's own save is not counted.
        QSignalSpy saves(&store.controller(), &PersistenceController::storeChanged);
        SavedFood noKey = saved;
        noKey.originalId.reset();
        noKey.id.reset();
        noKey.name = QStringLiteral("changed");
        SavedFoodActions::updateSavedFoodByOriginalId(store, noKey);
        SavedFoodActions::updateSavedFoodById(store, noKey);
        // Has both keys, but no row matches either.
        SavedFood unknown = sample();
        SavedFoodActions::updateSavedFoodByOriginalId(store, unknown);
        SavedFoodActions::updateSavedFoodById(store, unknown);
        SavedFoodActions::deleteSavedFood(store, QUuid::createUuid());
        // Stronger than unchanged values: none of the five calls may save at all.
        QCOMPARE(saves.size(), 0);
        QCOMPARE(StoreSnapshot::take(store).savedFoods, QList<SavedFood> { saved });
    }

    void savedFoodWithoutIdIsFoundByOriginalOnly()
    {
        ScopedStore store;
        SavedFood saved = sample();
        saved.id.reset();
        SavedFoodActions::addSavedFood(store, saved);
        // An absent id is stored as SQL NULL.
        QVERIFY(store.scalar(QStringLiteral("SELECT id IS NULL FROM SavedFoodEntity")).toBool());
        const auto rows = SavedFoodActions::fetchSavedFoods(store, *saved.originalId);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(EntityConversions::savedFood(*rows.first()), saved);
    }

    void deleteRemovesTheRow()
    {
        ScopedStore store;
        const SavedFood a = sample();
        const SavedFood b = sample();
        SavedFoodActions::addSavedFood(store, a);
        SavedFoodActions::addSavedFood(store, b);
        // The two rows differ only in their keys, so the delete has to go by id.
        SavedFoodActions::deleteSavedFood(store, *a.id);
        QCOMPARE(StoreSnapshot::take(store).savedFoods, QList<SavedFood> { b });
    }
};

QTEST_GUILESS_MAIN(TestSavedFoodActions)
#include "tst_savedfoodactions.moc"
