/*
 * Keeps the food rows of the store in step with Food values, working on the store's one view
 * context. Adding and updating share a column writer, then write the ingredients separately and
 * end in the same save. Updating also carries the bookmark flag over to the saved food and the
 * copies, so it runs as one atomic block. Lookups and deletion go by id.
 */
#include "store/FoodActionsCoreData.h"

#include "model/Food.h"
#include "store/BookmarkRule.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/ViewContextSupport.h"

using namespace EntityConversions;
using namespace ViewContextSupport;

FoodEntityPtr FoodActionsCoreData::fetchFoodEntity(PersistenceController &store, const QUuid &id)
{
    return fetchById<FoodEntity>(store.viewContext(), id);
}

FoodEntityPtr FoodActionsCoreData::getFoodEntity(PersistenceController &store, const QUuid &id)
{
    try {
        return fetchFoodEntity(store, id);
    } catch (const StoreError &) {
        // Only a fetch that throws is logged; an id without a row comes back as nullptr with no
        // message.
        qCInfo(lcStore, "Error occurred while fetching Food entity with id %s",
            qUtf8Printable(StoreValue::uuidText(id)));
        throw;
    }
}

QList<SavedFoodEntityPtr> FoodActionsCoreData::fetchSavedFoods(
    PersistenceController &store, const QUuid &originalId)
{
    return SavedFoodActions::fetchSavedFoods(store, originalId);
}

void FoodActionsCoreData::writeCommon(FoodEntity &row, const Food &food)
{
    // The id is overwritten too, so an update must pass a food whose id equals the one it looked
    // up, or the row changes identity.
    row.id = food.id;
    row.name = food.name;
    row.servingCalories = StoreValue::clampToInt32(food.servingCalories, "servingCalories");
    row.carbs = StoreValue::clampToInt32(food.carbs, "carbs");
    row.protein = StoreValue::clampToInt32(food.protein, "protein");
    row.fats = StoreValue::clampToInt32(food.fats, "fats");
    row.ethanolCarbRatio = storedRatio(food.ethanolCarbRatio);
    row.date = food.date;
    row.quantity = food.quantity;
    row.image = food.image;
    row.barcode = food.barcode;
    writeHealthRating(row, food.healthRating);
}

void FoodActionsCoreData::addFood(PersistenceController &store, const Food &food)
{
    auto row = store.viewContext().insertNew<FoodEntity>();
    writeCommon(*row, food);
    writeIngredients(*row, food.ingredients);
    save(store);
}

void FoodActionsCoreData::updateFood(PersistenceController &store, const QUuid &id, const Food &food)
{
    // The row, its saved food and the flags of its copies change together or not at all.
    store.viewContext().performAtomically([&] {
        const FoodEntityPtr row = fetchByIdReporting<FoodEntity>(store.viewContext(), id, &failBookmarking);
        // Leaves only the lambda: with no row, neither the bookmark rule nor the save runs.
        if (!row)
            return;

        // A copy keeps its role and link: a corrected copy of a saved food stays a bookmarked
        // copy of its original, with the corrected values and servings in its row.
        writeCommon(*row, food);
        // Set here and not in writeCommon, which addFood also uses and which must leave a new
        // row's flag at its default.
        row->isBookmarked = food.isBookmarked;
        BookmarkRule::followEdit(store, food);
        writeIngredients(*row, food.ingredients);
        save(store);
    });
}

void FoodActionsCoreData::deleteFood(PersistenceController &store, const QUuid &id)
{
    const FoodEntityPtr row = fetchById<FoodEntity>(store.viewContext(), id);
    if (!row)
        return;
    // The removal is only pending in the context until the save below.
    store.viewContext().deleteObject(row);
    save(store);
}

void FoodActionsCoreData::save(PersistenceController &store)
{
    saveChanges(store.viewContext());
}
