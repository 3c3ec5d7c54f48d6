#include "store/SavedFoodActions.h"

#include "store/EntityConversions.h"
#include "store/ViewContextSupport.h"

#include <QDebug>

using namespace EntityConversions;
using namespace ViewContextSupport;

void SavedFoodActions::save()
{
    saveOrDie();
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

void SavedFoodActions::addSavedFood(const SavedFood &savedFood)
{
    auto row = context().insertNew<SavedFoodEntity>();
    row->id = savedFood.id;
    row->isOriginal = savedFood.isOriginal;
    row->originalId = savedFood.originalId;
    write(*row, savedFood);
    save();
}

QList<SavedFoodEntityPtr> SavedFoodActions::fetchSavedFoods(const QUuid &originalId)
{
    return context().fetch<SavedFoodEntity>(
        SavedFoodEntity::fetchRequest().where(QStringLiteral("originalId"), originalId).limit(1));
}

SavedFoodEntityPtr SavedFoodActions::fetchSavedFood(const QUuid &id)
{
    return fetchById<SavedFoodEntity>(id);
}

void SavedFoodActions::updateSavedFoodByOriginalId(const SavedFood &savedFood)
{
    if (!savedFood.originalId)
        return;
    QList<SavedFoodEntityPtr> rows;
    try {
        rows = fetchSavedFoods(*savedFood.originalId);
    } catch (const StoreError &error) {
        failBookmarking(error);
    }
    if (rows.isEmpty())
        return;
    write(*rows.first(), savedFood);
    save();
}

void SavedFoodActions::updateSavedFoodById(const SavedFood &savedFood)
{
    if (!savedFood.id)
        return;
    const SavedFoodEntityPtr row = fetchByIdOrDie<SavedFoodEntity>(*savedFood.id, &failBookmarking);
    if (!row)
        return;
    write(*row, savedFood);
    save();
}

void SavedFoodActions::deleteSavedFood(const QUuid &id)
{
    const SavedFoodEntityPtr row = fetchByIdOrDie<SavedFoodEntity>(id);
    if (!row)
        return;
    context().deleteObject(row);
    save();
}
