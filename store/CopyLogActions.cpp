#include "store/CopyLogActions.h"

#include "store/EntityConversions.h"
#include "store/ViewContextSupport.h"

#include <QDebug>
#include <QJsonDocument>

using namespace EntityConversions;
using namespace ViewContextSupport;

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

void CopyLogActions::insertFoodEntity(const Food &food)
{
    auto row = context().insertNew<FoodEntity>();
    writeRow(*row, food);
    row->isOriginal = false;
    row->isBookmarked = food.isBookmarked;
    if (food.isBookmarked)
        row->originalId = food.originalId;
    writeHealthRating(*row, food.healthRating);
    writeIngredients(*row, food.ingredients);
    save();
}

FoodEntityPtr CopyLogActions::fetchFoodEntity(const QUuid &id)
{
    return fetchById<FoodEntity>(id);
}

FoodEntityPtr CopyLogActions::updateFoodEntity(const QUuid &id, const Food &food)
{
    const FoodEntityPtr row = fetchByIdOrDie<FoodEntity>(id);
    if (!row)
        return nullptr;
    writeRow(*row, food);
    writeHealthRating(*row, food.healthRating);
    row->isBookmarked = food.isBookmarked;
    row->isOriginal = food.isOriginal;
    row->originalId = food.originalId;
    writeIngredients(*row, food.ingredients);
    qInfo().noquote() << QStringLiteral("Foodsss ")
            + QString::fromUtf8(QJsonDocument(food.toJson()).toJson(QJsonDocument::Compact));
    save();
    return row;
}

void CopyLogActions::setBookmarked(const QUuid &originalId, bool isBookmarked)
{
    context().batchUpdate(FoodEntity::entityDescription().name, QStringLiteral("isBookmarked"), isBookmarked,
        { { QStringLiteral("originalId"), Condition::Equal, originalId } });
}

void CopyLogActions::clearBookmark(const QUuid &id)
{
    context().batchUpdate(FoodEntity::entityDescription().name, QStringLiteral("isBookmarked"), false,
        { { QStringLiteral("id"), Condition::Equal, id } });
}

bool CopyLogActions::sameValues(const SavedFood &savedFood, const Food &food)
{
    return savedFood.carbs == food.carbs && savedFood.fats == food.fats
        && savedFood.ingredients == food.ingredients && savedFood.protein == food.protein
        && savedFood.servingCalories == food.servingCalories && savedFood.name
        && *savedFood.name == food.name;
}

void CopyLogActions::save()
{
    saveOrDie();
}
