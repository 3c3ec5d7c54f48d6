/*
 * Checks what adding, editing and deleting a food does to the stored rows, and how far an edit
 * spreads to related ones. Each test builds its own ScopedStore, passes Food values through
 * FoodActionsCoreData and reads the outcome back through a StoreSnapshot, a direct SQL query or
 * the storeChanged signal. One fixed clock serves the whole test object and is moved forward by
 * one test, so expected dates are taken from the clock or from an earlier result and not written
 * out.
 */
#include <QtTest>

#include "FoodFamily.h"
#include "StoreSnapshot.h"
#include "platform/Clock.h"
#include "store/CopyLogActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

// Food rows: adding, overwriting, deleting, and the saved food and copies that follow an
// original's bookmark when it is edited.
class TestFoodActionsCoreData : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };

    // The 7 matters beyond this helper: the test of absent ratings looks for the same number in
    // the rating column.
    static HealthRating rating()
    {
        return HealthRating { 7, QStringLiteral("fibre"), QStringLiteral("sugar"), QStringLiteral("salt") };
    }
    // Takes the food by value, so the caller's own object stays without the rating.
    static Food withRating(Food food)
    {
        food.healthRating = rating();
        return food;
    }

    // An original with its saved food and two copies logged from it, all bookmarked.
    static FoodFamily makeFamily(ScopedStore &store) { return FoodFamily::make(store, rating()); }

private slots:
    // The four fields set here describe a bookmarked copy, the opposite of what must be stored.
    // addFood has to override them and not merely supply defaults.
    void addedFoodReadsBackAsAnUnbookmarkedOriginal()
    {
        ScopedStore store(true, &m_clock);
        Food food = sampleFood();
        food.isBookmarked = true;
        food.isOriginal = false;
        food.originalId = QUuid::createUuid();
        food.bookmarkedDate = m_clock.now();
        FoodActionsCoreData::addFood(store, food);
        const Food back = StoreSnapshot::take(store).food(food.id);
        QVERIFY(!back.isBookmarked);
        QVERIFY(back.isOriginal);
        QVERIFY(!back.originalId);
        QVERIFY(!back.bookmarkedDate);
    }

    void updatingAMissingRowChangesNothing()
    {
        ScopedStore store(true, &m_clock);
        FoodActionsCoreData::addFood(store, sampleFood());
        // Attached after the add, so the count covers the update alone.
        QSignalSpy saves(&store.controller(), &PersistenceController::storeChanged);
        Food other = sampleFood(QStringLiteral("ghost"));
        // The bookmark gives an update that failed to stop at the missing row something to leave
        // behind: a saved food.
        other.isBookmarked = true;
        FoodActionsCoreData::updateFood(store, other.id, other);
        QCOMPARE(saves.size(), 0);
        QVERIFY(StoreSnapshot::take(store).savedFoods.isEmpty());
    }

    // An absent value means two different things in an update. Absent ingredients leave the stored
    // list alone, while an absent rating clears the tips but leaves the number.
    void updateKeepsIngredientsAndRatingNumberWhenAbsent()
    {
        ScopedStore store(true, &m_clock);
        Food food = withRating(sampleFood());
        food.ingredients
            = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("oats"), 1, 2, 3, 4, true } };
        FoodActionsCoreData::addFood(store, food);

        Food edited = food;
        edited.name = QStringLiteral("Edited");
        edited.ingredients.reset();
        edited.healthRating.reset();
        FoodActionsCoreData::updateFood(store, food.id, edited);

        const Food back = StoreSnapshot::take(store).food(food.id);
        QCOMPARE(back.name, QStringLiteral("Edited"));
        QCOMPARE(back.ingredients, food.ingredients);
        QVERIFY(!back.healthRating);
        // The number has to be read with SQL, because the food comes back with no rating at all
        // once its tips are gone, although the column still holds 7.
        QCOMPARE(store.scalar(QStringLiteral("SELECT rating FROM FoodEntity")).toInt(), 7);
        QVERIFY(store
                    .scalar(QStringLiteral(
                        "SELECT tip1 IS NULL AND tip2 IS NULL AND tip3 IS NULL FROM FoodEntity"))
                    .toBool());
    }

    // The first update turns the bookmark on and must create one saved food. The second finds the
    // bookmark already on and must change that same row, so the list stays at one entry.
    void bookmarkingAnOriginalMakesThenFollowsItsSavedFood()
    {
        ScopedStore store(true, &m_clock);
        Food food = withRating(sampleFood());
        FoodActionsCoreData::addFood(store, food);
        food.isBookmarked = true;
        FoodActionsCoreData::updateFood(store, food.id, food);

        StoreSnapshot snapshot = StoreSnapshot::take(store);
        QCOMPARE(snapshot.savedFoods.size(), 1);
        SavedFood expected = SavedFood::fromFood(food, true);
        // The saved food gets an id of its own when it is made, so the expected value has to
        // borrow it from the row. The check below then makes sure that it exists and is not the
        // food's id.
        expected.id = snapshot.savedFoods.first().id;
        expected.bookmarkedDate = m_clock.now();
        QVERIFY(expected.id && *expected.id != food.id);
        QCOMPARE(snapshot.savedFoods.first(), expected);
        QCOMPARE(snapshot.savedFoods.first().bookmarkedDate, m_clock.now());
        QVERIFY(snapshot.food(food.id).isBookmarked);

        // Edited while bookmarked: the saved food follows and keeps its first date and id.
        m_clock.advanceSeconds(3600);
        food.name = QStringLiteral("Renamed");
        food.servingCalories = 410;
        FoodActionsCoreData::updateFood(store, food.id, food);
        snapshot = StoreSnapshot::take(store);
        QCOMPARE(snapshot.savedFoods.size(), 1);
        QCOMPARE(snapshot.savedFoods.first().name, std::optional<QString>(QStringLiteral("Renamed")));
        QCOMPARE(snapshot.savedFoods.first().servingCalories, 410);
        // The clock has moved from 12:00 to 13:00 by now, so a date stamped again by the second
        // update would differ from the first one.
        QCOMPARE(snapshot.savedFoods.first().bookmarkedDate, expected.bookmarkedDate);
        QCOMPARE(snapshot.savedFoods.first().id, expected.id);
        QCOMPARE(snapshot.food(food.id).name, QStringLiteral("Renamed"));
    }

    void unbookmarkingAnOriginalClearsSavedFoodAndCopies_data()
    {
        QTest::addColumn<bool>("savedFoodGoneAlready");
        QTest::newRow("with saved food") << false;
        QTest::newRow("saved food already gone") << true;
    }
    // Clearing the copies must not depend on finding the saved food, hence the second data row,
    // which removes it beforehand.
    void unbookmarkingAnOriginalClearsSavedFoodAndCopies()
    {
        QFETCH(bool, savedFoodGoneAlready);
        ScopedStore store(true, &m_clock);
        FoodFamily family = makeFamily(store);
        Food stranger = sampleFood(QStringLiteral("Other"));
        stranger.isBookmarked = true;
        stranger.originalId = QUuid::createUuid();
        // Inserted directly because addFood would drop the bookmark and the original's id, and the
        // food would no longer pass for a copy of something else.
        CopyLogActions::insertFoodEntity(store, stranger);
        if (savedFoodGoneAlready)
            QVERIFY(store.exec(QStringLiteral("DELETE FROM SavedFoodEntity")));

        family.original.isBookmarked = false;
        FoodActionsCoreData::updateFood(store, family.original.id, family.original);

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        QVERIFY(snapshot.savedFoods.isEmpty());
        QVERIFY(!snapshot.food(family.original.id).isBookmarked);
        // Comparing whole foods shows that the copies lose their bookmark and its date and keep
        // everything else.
        for (const Food &copy : { family.copy1, family.copy2 }) {
            Food expected = copy;
            expected.isBookmarked = false;
            expected.bookmarkedDate.reset();
            QCOMPARE(snapshot.food(copy.id), expected);
        }
        // This copy points to a different original, so an update that cleared bookmarks without
        // matching the original's id would fail here.
        QVERIFY(snapshot.food(stranger.id).isBookmarked);
    }

    // Edits travel from an original to its saved food, not from a copy back to it. Only the copy's
    // own row may change.
    void editingABookmarkedCopyOnlyRewritesItsRow()
    {
        ScopedStore store(true, &m_clock);
        FoodFamily family = makeFamily(store);
        Food edited = family.copy1;
        edited.name = QStringLiteral("Big pasta");
        LogCapture log;
        FoodActionsCoreData::updateFood(store, edited.id, edited);
        // The log line shows which branch the update took, and its wording has to match exactly.
        QVERIFY(log.lines().contains(QStringLiteral("This a copy logged using saved food")));
        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        QCOMPARE(snapshot.food(edited.id).name, QStringLiteral("Big pasta"));
        QCOMPARE(snapshot.savedFoods, QList<SavedFood> { family.saved });
        QVERIFY(snapshot.food(family.original.id).isBookmarked);
    }

    void deleting()
    {
        ScopedStore store(true, &m_clock);
        const Food food = sampleFood();
        FoodActionsCoreData::addFood(store, food);
        // The spy's count accumulates: it stays at 0 after the unknown id and reaches 1 after the
        // real delete. Created before addFood, it could have counted that save too.
        QSignalSpy saves(&store.controller(), &PersistenceController::storeChanged);
        FoodActionsCoreData::deleteFood(store, QUuid::createUuid());
        QCOMPARE(saves.size(), 0);
        FoodActionsCoreData::deleteFood(store, food.id);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 0);
    }
};

// Starts the tests with a QCoreApplication and no GUI. The moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFoodActionsCoreData)
#include "tst_foodactionscoredata.moc"
