/*
 * Writes food values into stored rows, either as a new copy or over an existing row, and passes
 * the bookmark operations to BookmarkRule. BookmarkRule in turn calls back into the insert, fetch
 * and update here, so a change to how these save or set flags also changes its steps.
 */
#include "store/CopyLogActions.h"

#include "model/Food.h"
#include "store/BookmarkRule.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/StoreLog.h"
#include "store/ViewContextSupport.h"

#include <QJsonDocument>

using namespace EntityConversions;
using namespace ViewContextSupport;

// Leaves out the flags, the link, the rating and the ingredients, which each caller sets itself:
// an insert takes its flags from markCopy, an update straight from the food.
void CopyLogActions::writeRow(FoodEntity &row, const Food &food)
{
    row.id = food.id;
    row.name = food.name;
    row.servingCalories = StoreValue::clampToInt32(food.servingCalories, "servingCalories");
    row.carbs = StoreValue::clampToInt32(food.carbs, "carbs");
    row.date = food.date;
    row.fats = StoreValue::clampToInt32(food.fats, "fats");
    row.ethanolCarbRatio = storedRatio(food.ethanolCarbRatio);
    row.protein = StoreValue::clampToInt32(food.protein, "protein");
    row.quantity = food.quantity;
    row.image = food.image;
    row.barcode = food.barcode;
}

void CopyLogActions::insertFoodEntity(PersistenceController &store, const Food &food)
{
    auto row = store.viewContext().insertNew<FoodEntity>();
    writeRow(*row, food);
    BookmarkRule::markCopy(*row, food);
    writeHealthRating(*row, food.healthRating);
    writeIngredients(*row, food.ingredients);
    // Saved once, after every part is filled in, so the row is not stored half written.
    save(store);
}

FoodEntityPtr CopyLogActions::fetchFoodEntity(PersistenceController &store, const QUuid &id)
{
    return fetchById<FoodEntity>(store.viewContext(), id);
}

FoodEntityPtr CopyLogActions::updateFoodEntity(
    PersistenceController &store, const QUuid &id, const Food &food)
{
    // The lookup goes by id, but writeRow then stores food.id in the row. Pass a food with the
    // same id, or the row changes identity.
    const FoodEntityPtr row = fetchById<FoodEntity>(store.viewContext(), id);
    if (!row)
        return nullptr;
    writeRow(*row, food);
    writeHealthRating(*row, food.healthRating);
    // Flags and link are taken as they stand, so callers prepare the food first; an empty
    // originalId clears the row's link.
    row->isBookmarked = food.isBookmarked;
    row->isOriginal = food.isOriginal;
    row->originalId = food.originalId;
    writeIngredients(*row, food.ingredients);
    // What the user eats is personal: the line names the entry, not its contents.
    qCInfo(lcStore).noquote()
        << QStringLiteral("Foodsss %1 <redacted>").arg(id.toString(QUuid::WithoutBraces));
    // This saves the whole view context, so a flag still pending on another row, such as the
    // original's, is stored along with it.
    save(store);
    return row;
}

void CopyLogActions::setBookmarked(PersistenceController &store, const QUuid &originalId, bool isBookmarked)
{
    BookmarkRule::setBookmarked(store, originalId, isBookmarked);
}

void CopyLogActions::clearBookmark(PersistenceController &store, const QUuid &id)
{
    BookmarkRule::clearBookmark(store, id);
}

bool CopyLogActions::sameValues(const SavedFood &savedFood, const Food &food)
{
    return BookmarkRule::sameValues(savedFood, food);
}

void CopyLogActions::save(PersistenceController &store)
{
    saveChanges(store.viewContext());
}

void CopyLogActions::toggleBookmark(PersistenceController &store, const QUuid &id, const Food &food)
{
    BookmarkRule::toggle(store, id, food);
}
