#pragma once

#include "StoreFixtures.h"
#include "model/Food.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"

#include <QMap>
#include <QtTest>

// Everything the food tables hold, read afresh from the store: food rows by id text,
// saved foods in row order. Fails the test when the context still has unsaved changes.
struct StoreSnapshot
{
    QMap<QString, Food> foods;
    QList<SavedFood> savedFoods;

    static StoreSnapshot take(ScopedStore &store)
    {
        StoreSnapshot snapshot;
        if (store.context().hasChanges())
            QTest::qFail("unsaved changes left in the view context", __FILE__, __LINE__);
        store.context().reset();
        const auto rows = store.context().fetch<FoodEntity>(FoodEntity::fetchRequest());
        for (const Food &food : EntityConversions::foods(rows))
            snapshot.foods.insert(food.id.toString(), food);
        snapshot.savedFoods = EntityConversions::savedFoods(
            store.context().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()));
        store.context().reset();
        return snapshot;
    }

    Food food(const QUuid &id) const { return foods.value(id.toString()); }
};
