/*
 * Brings the stored row, the saved food, the original and the other copies into line with the
 * bookmark flag of an edited food. toggleBookmark finds the row and picks a branch, and the small
 * helpers prepare the value that each branch writes. Store errors caught here end the process
 * through fail, so no branch carries on after a failed lookup or flag update.
 */
#include "store/CopyLogActions.h"

#include "platform/Clock.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"

#include <QDebug>

namespace {

// qFatal terminates the program after logging its message, which is why the catch blocks that call
// this need no return value.
[[noreturn]] void fail(const StoreError &error)
{
    qInfo().noquote() << QStringLiteral("Error ") + error.localizedDescription();
    qFatal("%s", qUtf8Printable(error.localizedDescription()));
}

// The link to the original survives here, unlike in detached, so the row can still be found as one
// of its copies.
Food unbookmarked(Food food)
{
    food.isBookmarked = false;
    food.bookmarkedDate.reset();
    food.isOriginal = false;
    food.isForEdtingSavedFood = false;
    return food;
}

// Clears originalId along with the flag, so flag updates for the former original skip this food
// from then on.
Food detached(Food food)
{
    food.isBookmarked = false;
    food.bookmarkedDate.reset();
    food.isOriginal = true;
    food.originalId.reset();
    food.isForEdtingSavedFood = false;
    return food;
}

// A new saved food with the food's values, saved now, pointing at the original.
SavedFood newSavedFood(const Food &food, const QUuid &originalId)
{
    SavedFood saved;
    saved.barcode = food.barcode;
    saved.carbs = food.carbs;
    saved.fats = food.fats;
    saved.ethanolCarbRatio = food.ethanolCarbRatio;
    saved.image = food.image;
    saved.ingredients = food.ingredients;
    saved.name = food.name;
    saved.protein = food.protein;
    saved.quantity = food.quantity;
    saved.servingCalories = food.servingCalories;
    if (food.healthRating) {
        saved.rating = food.healthRating->rating;
        saved.tip1 = food.healthRating->tip1;
        saved.tip2 = food.healthRating->tip2;
        saved.tip3 = food.healthRating->tip3;
    }
    // The bookmark date is the moment of saving, not the date on which the food was eaten.
    saved.bookmarkedDate = Clock::currentDateTime();
    saved.id = QUuid::createUuid();
    saved.isOriginal = false;
    saved.originalId = originalId;
    return saved;
}

QList<SavedFoodEntityPtr> savedFoodsOf(const QUuid &originalId)
{
    try {
        return SavedFoodActions::fetchSavedFoods(originalId);
    } catch (const StoreError &error) {
        fail(error);
    }
}

void setBookmarkedOrFail(const QUuid &originalId, bool value)
{
    try {
        CopyLogActions::setBookmarked(originalId, value);
    } catch (const StoreError &error) {
        fail(error);
    }
}

} // namespace

void CopyLogActions::toggleBookmark(const QUuid &id, const Food &food)
{
    FoodEntityPtr row;
    try {
        row = fetchFoodEntity(id);
    } catch (const StoreError &error) {
        fail(error);
    }

    // Nothing is stored under id, so the food can only be logged anew, and that requires a saved
    // food for the original it names.
    if (!row) {
        if (!food.originalId)
            return;
        const auto saved = savedFoodsOf(*food.originalId);
        if (saved.isEmpty())
            return;
        // For example, a food renamed on the page no longer matches and is logged without flag or
        // link, while an unchanged one keeps both.
        if (sameValues(EntityConversions::savedFood(*saved.first()), food)) {
            insertFoodEntity(food);
        } else {
            qInfo("User has edited the food");
            insertFoodEntity(detached(food));
        }
        return;
    }

    if (food.isBookmarked) {
        if (!food.originalId) {
            // The food has no original to point at, so its own id becomes the link of the new
            // saved food.
            SavedFoodActions::addSavedFood(newSavedFood(food, food.id));
            row->isBookmarked = true;
            save();
            return;
        }
        const QUuid originalId = *food.originalId;
        qInfo("original food id");
        // Sets the flag on the original's row in memory; a save further down stores it. The update
        // by originalId is meant for the copies.
        if (auto original = FoodActionsCoreData::getFoodEntity(originalId))
            original->isBookmarked = true;
        const auto saved = savedFoodsOf(originalId);
        if (saved.isEmpty()) {
            SavedFoodActions::addSavedFood(newSavedFood(food, originalId));
            // Stores the flag set on the original before the bulk update below runs.
            save();
        } else if (!sameValues(EntityConversions::savedFood(*saved.first()), food)) {
            qInfo("User has edited the food");
            // The saved food keeps its values, and the edits live on in this row as a separate
            // food.
            updateFoodEntity(food.id, detached(food));
        }
        // Must follow the detaching above: by now that row has lost its originalId, so it is not
        // flagged again with the copies.
        setBookmarkedOrFail(originalId, true);
        save();
        return;
    }

    qInfo("Not bookmarked");
    qInfo().noquote() << QStringLiteral("Original Id ")
            + (food.originalId ? StoreValue::uuidText(*food.originalId) : QStringLiteral("nil"));
    // Without a link there is no saved food or original to look up, so rewriting the row completes
    // the change.
    if (!food.originalId) {
        updateFoodEntity(food.id, unbookmarked(food));
        return;
    }
    const QUuid originalId = *food.originalId;
    if (auto original = FoodActionsCoreData::getFoodEntity(originalId))
        original->isBookmarked = false;
    const auto saved = savedFoodsOf(originalId);
    if (!saved.isEmpty()) {
        // Deletion goes by the saved food's own id, which can be absent, hence the test.
        if (saved.first()->id)
            SavedFoodActions::deleteSavedFood(*saved.first()->id);
        qInfo().noquote() << QStringLiteral("Saved foods %1").arg(saved.size());
    }
    // Clears this row and writes the page's other values to it; the call after it clears the flag
    // on every row with the same originalId.
    updateFoodEntity(food.id, unbookmarked(food));
    setBookmarkedOrFail(originalId, false);
    // The original's flag is normally stored by the saves above; never leave it pending.
    save();
}
