#include "store/SavedFoodActions.h"

#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/ViewContextSupport.h"

using namespace EntityConversions;
using namespace ViewContextSupport;

void SavedFoodActions::save(PersistenceController &store)
{
    saveChanges(store.viewContext());
}

void SavedFoodActions::write(SavedFoodEntity &row, const SavedFood &savedFood)
{
    row.name = savedFood.name;
    row.image = savedFood.image;
    row.barcode = savedFood.barcode;
    row.tip1 = savedFood.tip1;
    row.tip2 = savedFood.tip2;
    row.tip3 = savedFood.tip3;
    row.bookmarkedDate = savedFood.bookmarkedDate;
    row.servingCalories = StoreValue::clampToInt32(savedFood.servingCalories, "servingCalories");
    row.carbs = StoreValue::clampToInt32(savedFood.carbs, "carbs");
    row.fats = StoreValue::clampToInt32(savedFood.fats, "fats");
    row.protein = StoreValue::clampToInt32(savedFood.protein, "protein");
    row.rating = StoreValue::clampToInt32(savedFood.rating, "rating");
    row.ethanolCarbRatio = storedRatio(savedFood.ethanolCarbRatio);
    row.quantity = savedFood.quantity;
    writeIngredients(row, savedFood.ingredients);
}

void SavedFoodActions::addSavedFood(PersistenceController &store, const SavedFood &savedFood)
{
    auto row = store.viewContext().insertNew<SavedFoodEntity>();
    row->id = savedFood.id;
    row->isOriginal = savedFood.isOriginal;
    row->originalId = savedFood.originalId;
    write(*row, savedFood);
    save(store);
}

QList<SavedFoodEntityPtr> SavedFoodActions::fetchSavedFoods(
    PersistenceController &store, const QUuid &originalId)
{
    return store.viewContext().fetchForEditing<SavedFoodEntity>(
        SavedFoodEntity::fetchRequest().where(QStringLiteral("originalId"), originalId).limit(1));
}

SavedFoodEntityPtr SavedFoodActions::fetchSavedFood(PersistenceController &store, const QUuid &id)
{
    return fetchById<SavedFoodEntity>(store.viewContext(), id);
}

void SavedFoodActions::updateSavedFoodByOriginalId(PersistenceController &store, const SavedFood &savedFood)
{
    if (!savedFood.originalId)
        return;
    QList<SavedFoodEntityPtr> rows;
    try {
        rows = fetchSavedFoods(store, *savedFood.originalId);
    } catch (const StoreError &error) {
        failBookmarking(error);
    }
    if (rows.isEmpty())
        return;
    write(*rows.first(), savedFood);
    save(store);
}

void SavedFoodActions::updateSavedFoodById(PersistenceController &store, const SavedFood &savedFood)
{
    if (!savedFood.id)
        return;
    const SavedFoodEntityPtr row
        = fetchByIdReporting<SavedFoodEntity>(store.viewContext(), *savedFood.id, &failBookmarking);
    if (!row)
        return;
    write(*row, savedFood);
    save(store);
}

void SavedFoodActions::deleteSavedFood(PersistenceController &store, const QUuid &id)
{
    const SavedFoodEntityPtr row = fetchById<SavedFoodEntity>(store.viewContext(), id);
    if (!row)
        return;
    store.viewContext().deleteObject(row);
    save(store);
}
