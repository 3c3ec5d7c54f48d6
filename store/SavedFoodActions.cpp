#include "store/SavedFoodActions.h"

#include "store/EntityConversions.h"
#include "store/Persistence.h"

#include <QDebug>

using namespace EntityConversions;

namespace {

ManagedObjectContext &context()
{
    return PersistenceController::shared().viewContext();
}

[[noreturn]] void fatal(const StoreError &error)
{
    qFatal("%s", qUtf8Printable(error.localizedDescription()));
}

[[noreturn]] void failBookmarking(const StoreError &error)
{
    qInfo().noquote() << QStringLiteral("Error occurred while bookmarking ") + error.localizedDescription();
    fatal(error);
}

} // namespace

void SavedFoodActions::save()
{
    if (!context().hasChanges())
        return;
    try {
        context().save();
    } catch (const StoreError &error) {
        fatal(error);
    }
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
    return context().fetchFirst<SavedFoodEntity>(
        SavedFoodEntity::fetchRequest().where(QStringLiteral("id"), id));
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
    SavedFoodEntityPtr row;
    try {
        row = fetchSavedFood(*savedFood.id);
    } catch (const StoreError &error) {
        failBookmarking(error);
    }
    if (!row)
        return;
    write(*row, savedFood);
    save();
}

void SavedFoodActions::deleteSavedFood(const QUuid &id)
{
    SavedFoodEntityPtr row;
    try {
        row = fetchSavedFood(id);
    } catch (const StoreError &error) {
        fatal(error);
    }
    if (!row)
        return;
    context().deleteObject(row);
    save();
}
