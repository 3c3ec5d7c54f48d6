#include "store/FoodActionsCoreData.h"

#include "model/SavedFood.h"
#include "store/CopyLogActions.h"
#include "store/EntityConversions.h"
#include "store/SavedFoodActions.h"
#include "store/ViewContextSupport.h"

#include <QDebug>

using namespace EntityConversions;
using namespace ViewContextSupport;

FoodEntityPtr FoodActionsCoreData::fetchFoodEntity(const QUuid &id)
{
    return fetchById<FoodEntity>(id);
}

FoodEntityPtr FoodActionsCoreData::getFoodEntity(const QUuid &id)
{
    try {
        return fetchFoodEntity(id);
    } catch (const StoreError &) {
        qFatal(
            "Error occurred while fetching Food entity with id %s", qUtf8Printable(StoreValue::uuidText(id)));
    }
}

QList<SavedFoodEntityPtr> FoodActionsCoreData::fetchSavedFoods(const QUuid &originalId)
{
    return context().fetch<SavedFoodEntity>(
        SavedFoodEntity::fetchRequest().where(QStringLiteral("originalId"), originalId).limit(1));
}

void FoodActionsCoreData::writeCommon(FoodEntity &row, const Food &food)
{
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

void FoodActionsCoreData::addFood(const Food &food)
{
    auto row = context().insertNew<FoodEntity>();
    writeCommon(*row, food);
    writeIngredients(*row, food.ingredients);
    save();
}

void FoodActionsCoreData::updateFood(const QUuid &id, const Food &food)
{
    const FoodEntityPtr row = fetchByIdOrDie<FoodEntity>(id, &failBookmarking);
    if (!row)
        return;

    writeCommon(*row, food);
    row->isBookmarked = food.isBookmarked;

    try {
        if (food.isBookmarked && !food.isOriginal) {
            qInfo("This a copy logged using saved food");
        } else if (food.isBookmarked && food.isOriginal) {
            const auto saved = fetchSavedFoods(food.id);
            if (!saved.isEmpty()) {
                SavedFood updated = SavedFood::fromFood(food);
                updated.bookmarkedDate = saved.first()->bookmarkedDate;
                SavedFoodActions::updateSavedFoodByOriginalId(updated);
            } else {
                SavedFoodActions::addSavedFood(SavedFood::fromFood(food, false));
            }
        } else if (!food.isBookmarked && food.isOriginal) {
            const auto saved = fetchSavedFoods(food.id);
            if (!saved.isEmpty() && saved.first()->id)
                SavedFoodActions::deleteSavedFood(*saved.first()->id);
            CopyLogActions::setBookmarked(food.id, false);
        }
    } catch (const StoreError &error) {
        failBookmarking(error);
    }

    writeIngredients(*row, food.ingredients);
    save();
}

void FoodActionsCoreData::deleteFood(const QUuid &id)
{
    const FoodEntityPtr row = fetchByIdOrDie<FoodEntity>(id);
    if (!row)
        return;
    context().deleteObject(row);
    save();
}

void FoodActionsCoreData::save()
{
    saveOrDie();
}
