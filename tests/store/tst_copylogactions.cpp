/*
 * Runs the copy actions against a scoped store and compares full snapshots of it with the expected
 * foods and saved foods. Most tests build a family of one original, its saved food and two copies,
 * change a page value taken from a copy, and hand it to toggleBookmark. The outcome depends on the
 * page's bookmark flag, on whether its values still match the saved food, and on whether the row,
 * the original id and the saved food exist. A snapshot shows the store only as it was when taken,
 * so it has to come after the action under test.
 */
#include <QtTest>

#include "FoodFamily.h"
#include "StoreSnapshot.h"
#include "platform/Clock.h"
#include "store/CopyLogActions.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"

// Copies of saved foods, the batch bookmark flags, and the detail page's Save on a copy:
// every food row, saved food and flag after each scenario. The store runs on a fixed clock.
class TestCopyLogActions : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };

    // An original O with its saved food S and two copies C1, C2, all bookmarked.
    static FoodFamily makeFamily(ScopedStore &store)
    {
        // The rating of 5 is checked again on the saved food made anew from a copy, so a change
        // here must be made there too.
        FoodFamily f = FoodFamily::make(
            store, HealthRating { 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        // As read back: food rows never carry a bookmark date.
        f.copy1.bookmarkedDate.reset();
        f.copy2.bookmarkedDate.reset();
        return f;
    }

    // Works on its own copy of the food, so the family's values stay usable for later comparisons.
    static Food flagged(Food food, bool bookmarked)
    {
        food.isBookmarked = bookmarked;
        return food;
    }

    // The size check catches rows that should not exist; the lookup by id then makes the order of
    // the expected list irrelevant. A failed check returns from this helper only, so the calling
    // test runs on although it is already marked as failed.
    static void compareFoods(const StoreSnapshot &snapshot, const QList<Food> &expected)
    {
        QCOMPARE(snapshot.foods.size(), expected.size());
        for (const Food &food : expected)
            QCOMPARE(snapshot.food(food.id), food);
    }

private slots:
    void loggingASavedFoodTwiceMakesTwoCopies()
    {
        ScopedStore store(true, &m_clock);
        const FoodFamily f = makeFamily(store);
        // With equal ids, the loop below would look up the same row twice and could not tell that
        // a copy is missing.
        QVERIFY(f.copy1.id != f.copy2.id);
        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        for (const Food &copy : { f.copy1, f.copy2 }) {
            const Food stored = snapshot.food(copy.id);
            QCOMPARE(stored, copy);
            QVERIFY(stored.isBookmarked);
            QVERIFY(!stored.isOriginal);
            QCOMPARE(stored.originalId, std::optional<QUuid>(f.original.id));
            QCOMPARE(stored.image, f.original.image);
        }
    }

    // The food goes in with the opposite of what must be stored: marked as an original and
    // carrying an original id. The insert turns the first off, and drops the id because the food
    // is not bookmarked.
    void insertWritesACopyAndOriginalIdOnlyWhenBookmarked()
    {
        ScopedStore store(true, &m_clock);
        Food food = sampleFood();
        food.isOriginal = true;
        food.isBookmarked = false;
        food.originalId = QUuid::createUuid();
        CopyLogActions::insertFoodEntity(store, food);
        const Food stored = StoreSnapshot::take(store).food(food.id);
        QVERIFY(!stored.isOriginal);
        QVERIFY(!stored.isBookmarked);
        QVERIFY(!stored.originalId);
    }

    void batchFlags()
    {
        ScopedStore store(true, &m_clock);
        const FoodFamily f = makeFamily(store);
        CopyLogActions::setBookmarked(store, QUuid::createUuid(), false); // nobody: no change, no error
        compareFoods(StoreSnapshot::take(store), { f.original, f.copy1, f.copy2 });

        // Held rows show the new flag; an unsaved edit of another attribute stays pending.
        auto held = CopyLogActions::fetchFoodEntity(store, f.copy1.id);
        // Left unsaved on purpose: the batch change below must reach this held object without
        // reloading it over the pending name, and without saving that name along the way.
        held->name = QStringLiteral("pending");
        CopyLogActions::setBookmarked(store, f.original.id, false);
        QVERIFY(!held->isBookmarked);
        QCOMPARE(held->name, std::optional<QString>(QStringLiteral("pending")));
        QVERIFY(store.context().hasChanges());
        // Throws the pending name away, so the final comparison can expect the copy under its own
        // name.
        store.context().rollback();
        // Together with the setBookmarked call above, this leaves the original and both copies
        // without a flag.
        CopyLogActions::clearBookmark(store, f.original.id);
        compareFoods(StoreSnapshot::take(store),
            { flagged(f.original, false), flagged(f.copy1, false), flagged(f.copy2, false) });
    }

    // Name, the three nutrients, calories and ingredients count as values of the saved food.
    // Quantity, ratio, rating, image and barcode may differ without breaking the match.
    void sameValues_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("quantity") << "quantity" << true;
        QTest::newRow("ratio") << "ratio" << true;
        QTest::newRow("rating") << "rating" << true;
        QTest::newRow("image") << "image" << true;
        QTest::newRow("barcode") << "barcode" << true;
        QTest::newRow("name") << "name" << false;
        QTest::newRow("carbs") << "carbs" << false;
        QTest::newRow("fats") << "fats" << false;
        QTest::newRow("protein") << "protein" << false;
        QTest::newRow("calories") << "calories" << false;
        QTest::newRow("ingredients") << "ingredients" << false;
        QTest::newRow("saved food without name") << "noname" << false;
        // No list and an empty list both mean no ingredients.
        QTest::newRow("no list against an empty one") << "nolist" << true;
        QTest::newRow("no list against a list") << "nolist-food" << false;
    }
    void sameValues()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        Food food = sampleFood();
        // Made from the same food, so the two match until the one change named by the data row is
        // applied.
        SavedFood saved = SavedFood::fromFood(food, false);
        if (change == "quantity")
            food.quantity = 4;
        if (change == "ratio")
            food.ethanolCarbRatio = 0.3;
        if (change == "rating")
            food.healthRating = HealthRating { 9, "x", "y", "z" };
        if (change == "image")
            food.image = QStringLiteral("other.png");
        if (change == "barcode")
            food.barcode = QStringLiteral("123");
        if (change == "name")
            food.name = QStringLiteral("Other");
        // A difference of 1 is enough to break the match, here and for the other numbers.
        if (change == "carbs")
            food.carbs += 1;
        if (change == "fats")
            food.fats += 1;
        if (change == "protein")
            food.protein += 1;
        if (change == "calories")
            food.servingCalories += 1;
        const FoodIngredient oats { QUuid::createUuid(), QStringLiteral("Oats"), 5, 30, 3, 170, true };
        if (change == "ingredients")
            food.ingredients = QList<FoodIngredient> { oats };
        if (change == "noname")
            saved.name.reset();
        if (change == "nolist") {
            saved.ingredients.reset();
            food.ingredients = QList<FoodIngredient> {};
        }
        // The reverse of the case above: the saved food has a real ingredient and the food has no
        // list, which must count as a difference.
        if (change == "nolist-food") {
            saved.ingredients = QList<FoodIngredient> { oats };
            food.ingredients.reset();
        }
        QCOMPARE(CopyLogActions::sameValues(saved, food), same);
    }

    // Values the saved food does not compare (servings, health score, ratio) are the
    // user's edit of this entry: the copy keeps them and stays a bookmarked copy, and the
    // saved food is left as it was.
    void bookmarkOnWithUncomparedEditsKeepsThemInTheCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("servings") << "servings";
        QTest::newRow("health score") << "rating";
        QTest::newRow("alcohol ratio") << "ratio";
    }
    void bookmarkOnWithUncomparedEditsKeepsThemInTheCopy()
    {
        QFETCH(QString, change);
        ScopedStore store(true, &m_clock);
        FoodFamily f = makeFamily(store);
        CopyLogActions::setBookmarked(store, f.original.id, false); // flags off, to see them set
        // The page stands for what the user sees and edits; the stored row stays untouched until
        // toggleBookmark gets the page.
        Food page = f.copy1;
        if (change == "servings")
            page.quantity = 2.5;
        if (change == "rating")
            page.healthRating = HealthRating { 8, "x", "y", "z" };
        if (change == "ratio")
            page.ethanolCarbRatio = 0.4;
        page.isBookmarked = true;
        CopyLogActions::toggleBookmark(store, f.copy1.id, page);
        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        // The row must equal the page in full, for example with 2.5 servings. The other copy must
        // be bookmarked again although its flag was cleared above.
        compareFoods(snapshot, { f.original, page, f.copy2 });
        QCOMPARE(snapshot.savedFoods, QList<SavedFood> { f.saved });
    }

    // Name and calories are compared with the saved food, so this page no longer matches it. The
    // copy becomes a food of its own, while the rest of the family keeps its values and gets its
    // flags back.
    void bookmarkOnWithEditedValuesDetachesTheCopy()
    {
        ScopedStore store(true, &m_clock);
        FoodFamily f = makeFamily(store);
        CopyLogActions::setBookmarked(store, f.original.id, false);
        // The original's flag is cleared on its entity and saved, so that finding it on afterwards
        // proves the toggle set it.
        FoodActionsCoreData::getFoodEntity(store, f.original.id)->isBookmarked = false;
        FoodActionsCoreData::save(store);
        Food page = f.copy1;
        page.name = QStringLiteral("Pasta, large");
        page.servingCalories = 700;
        page.isBookmarked = true;
        // Must exist before the toggle, since the lines checked below are logged during that call.
        LogCapture log;
        CopyLogActions::toggleBookmark(store, f.copy1.id, page);
        QVERIFY(log.lines().contains(QStringLiteral("original food id")));
        QVERIFY(log.lines().contains(QStringLiteral("User has edited the food")));

        // The edited name and calories are kept; only the links to the family change. With no
        // original id left, the row is an original itself and carries no bookmark.
        Food detached = page;
        detached.isBookmarked = false;
        detached.isOriginal = true;
        detached.originalId.reset();
        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        compareFoods(snapshot, { f.original, detached, f.copy2 });
        QCOMPARE(snapshot.savedFoods, QList<SavedFood> { f.saved });
    }

    // Turning the bookmark off removes the saved food whatever the page's values are. The edited
    // name is still stored in this row, and the other two rows lose only their flag.
    void bookmarkOffRemovesSavedFoodAndClearsEveryFlag()
    {
        ScopedStore store(true, &m_clock);
        FoodFamily f = makeFamily(store);
        Food page = f.copy1;
        page.name = QStringLiteral("Pasta, small");
        page.isBookmarked = false;
        LogCapture log;
        CopyLogActions::toggleBookmark(store, f.copy1.id, page);
        QVERIFY(log.lines().contains(QStringLiteral("Not bookmarked")));
        QVERIFY(log.lines().contains(QStringLiteral("Original Id ") + StoreValue::uuidText(f.original.id)));
        QVERIFY(log.lines().contains(QStringLiteral("Saved foods 1")));

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        QVERIFY(snapshot.savedFoods.isEmpty());
        compareFoods(snapshot, { flagged(f.original, false), page, flagged(f.copy2, false) });
        // The link to the original outlives the bookmark when the row is updated, unlike in an
        // insert, which drops the id of a food without a bookmark.
        QCOMPARE(snapshot.food(page.id).originalId, std::optional<QUuid>(f.original.id));
    }

    void bookmarkOnAfterTheSavedFoodWasDeletedMakesANewOne()
    {
        ScopedStore store(true, &m_clock);
        FoodFamily f = makeFamily(store);
        // Deleted from the saved-food list.
        SavedFoodActions::deleteSavedFood(store, *f.saved.id);
        // Both calls are needed to start with every flag off, so that the flags found on at the
        // end come from the toggle.
        CopyLogActions::setBookmarked(store, f.original.id, false);
        CopyLogActions::clearBookmark(store, f.original.id);
        // Moves the clock on so that the new saved food's date differs from the family's. The
        // clock belongs to the test object and is not set back, so later tests should compare with
        // its current time, not with noon.
        m_clock.advanceSeconds(60);

        Food page = flagged(f.copy1, true);
        page.name = QStringLiteral("Pasta, edited");
        CopyLogActions::toggleBookmark(store, f.copy1.id, page);

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        // The row keeps the page's values as a copy; every flag is on again.
        compareFoods(snapshot, { f.original, page, f.copy2 });
        QCOMPARE(snapshot.savedFoods.size(), 1);
        const SavedFood made = snapshot.savedFoods.first();
        // The new saved food has an id of its own: it neither revives the deleted one nor borrows
        // the row's.
        QVERIFY(made.id && *made.id != *f.saved.id && *made.id != page.id);
        // It points at the original, not at the copy whose page was saved, although its name comes
        // from that page.
        QCOMPARE(made.originalId, std::optional<QUuid>(f.original.id));
        QCOMPARE(made.name, std::optional<QString>(QStringLiteral("Pasta, edited")));
        QCOMPARE(made.bookmarkedDate, std::optional<QDateTime>(m_clock.now()));
        QVERIFY(!made.isOriginal);
        QCOMPARE(made.rating, 5);
    }

    // A correction's result overwrites the copy through the food store's update: the copy
    // stays a bookmarked copy of its original with the corrected values and servings,
    // whether or not they still match the saved food; the saved food and the other copy
    // keep theirs.
    void correctedCopyFollowsTheBookmarkRule_data()
    {
        QTest::addColumn<bool>("valuesChanged");
        QTest::newRow("same values, other servings") << false;
        QTest::newRow("corrected values") << true;
    }
    // The update goes through updateFood and not toggleBookmark. Changed calories detach a copy
    // there, but here the row keeps its bookmark and original id.
    void correctedCopyFollowsTheBookmarkRule()
    {
        QFETCH(bool, valuesChanged);
        ScopedStore store(true, &m_clock);
        const FoodFamily f = makeFamily(store);
        Food corrected = f.copy1;
        // Changed in both data rows, so the update has something to write even when the compared
        // values stay the same.
        corrected.quantity = 2;
        if (valuesChanged) {
            corrected.name = QStringLiteral("Pasta with pesto");
            corrected.servingCalories = 640;
        }
        FoodActionsCoreData::updateFood(store, corrected.id, corrected);

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        compareFoods(snapshot, { f.original, corrected, f.copy2 });
        QCOMPARE(snapshot.savedFoods, QList<SavedFood> { f.saved });
    }

    void foodWithoutOriginal_data()
    {
        QTest::addColumn<bool>("bookmark");
        QTest::newRow("bookmark on") << true;
        QTest::newRow("bookmark off") << false;
    }
    // Without an original id, the saved food made earlier cannot be reached from the row.
    // Bookmarking therefore adds a second one, and removing the bookmark deletes none.
    void foodWithoutOriginal()
    {
        QFETCH(bool, bookmark);
        ScopedStore store(true, &m_clock);
        // A row that is not an original and has no original id (a detached insert).
        Food food = sampleFood(QStringLiteral("Loose"));
        food.isBookmarked = false;
        CopyLogActions::insertFoodEntity(store, food);
        // The insert stores the row as not an original, so the local value is brought in line
        // before it serves as the expected one.
        food.isOriginal = false;
        SavedFood earlier = SavedFood::fromFood(food, false);
        SavedFoodActions::addSavedFood(store, earlier);

        Food page = food;
        page.name = QStringLiteral("Loose, edited");
        page.isBookmarked = bookmark;
        CopyLogActions::toggleBookmark(store, food.id, page);

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        if (bookmark) {
            // A new saved food pointing at this row; the row keeps the page's values.
            compareFoods(snapshot, { page });
            // The earlier saved food is still there beside the new one, and the new one is
            // expected second in the snapshot.
            QCOMPARE(snapshot.savedFoods.size(), 2);
            const SavedFood made = snapshot.savedFoods.at(1);
            // With no original to point at, the saved food takes the row's own id as its original.
            QCOMPARE(made.originalId, std::optional<QUuid>(food.id));
            QCOMPARE(made.name, std::optional<QString>(page.name));
        } else {
            compareFoods(snapshot, { page });
            QCOMPARE(snapshot.savedFoods, QList<SavedFood> { earlier });
        }
    }

    void rowGoneLogsAgainOnlyWhatStillMatches_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("withOriginal");
        QTest::addColumn<bool>("withSavedFood");
        QTest::newRow("matching copy") << false << true << true;
        QTest::newRow("edited copy") << true << true << true;
        QTest::newRow("no original id") << false << false << true;
        QTest::newRow("no saved food") << false << true << false;
    }
    // The copy's row is deleted while its page is still open, and the page is then saved. Whether
    // a row comes back depends on finding the saved food through the original id, and its form
    // depends on whether the values still match.
    void rowGoneLogsAgainOnlyWhatStillMatches()
    {
        QFETCH(bool, edited);
        QFETCH(bool, withOriginal);
        QFETCH(bool, withSavedFood);
        ScopedStore store(true, &m_clock);
        FoodFamily f = makeFamily(store);
        FoodActionsCoreData::deleteFood(store, f.copy1.id);
        // Empties the table directly, so the food rows keep their flags and original ids while no
        // saved food is left.
        if (!withSavedFood)
            QVERIFY(store.exec(QStringLiteral("DELETE FROM SavedFoodEntity")));
        Food page = f.copy1;
        if (edited)
            page.name = QStringLiteral("Pasta, edited");
        if (!withOriginal)
            page.originalId.reset();
        CopyLogActions::toggleBookmark(store, f.copy1.id, page);

        const StoreSnapshot snapshot = StoreSnapshot::take(store);
        // Without an original id or a saved food there is nothing to compare the page with, so
        // nothing is inserted and only the two remaining rows are expected.
        if (!withOriginal || !withSavedFood) {
            compareFoods(snapshot, { f.original, f.copy2 });
        } else if (!edited) {
            // A matching page is logged again under the id of the deleted row, as the same
            // bookmarked copy of the same original.
            compareFoods(snapshot, { f.original, f.copy1, f.copy2 });
        } else {
            // Inserted detached: no bookmark, no original id, stored as not original.
            Food detached = page;
            detached.isBookmarked = false;
            // Differs from detaching a row that still exists, which ends up as an original: this
            // one passes through the insert, which stores every food as not original.
            detached.isOriginal = false;
            detached.originalId.reset();
            compareFoods(snapshot, { f.original, detached, f.copy2 });
        }
    }
};

QTEST_GUILESS_MAIN(TestCopyLogActions)
#include "tst_copylogactions.moc"
