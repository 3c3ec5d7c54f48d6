#pragma once

#include "StoreSnapshot.h"
#include "model/Food.h"
#include "store/CopyLogActions.h"
#include "store/FoodActionsCoreData.h"

// An original food "Pasta" with a photo name and the given rating, bookmarked so that it
// has a saved food, and two copies logged from that saved food a day and two days later.
// Built through the store, as the app would; the store must be empty before.
struct FoodFamily
{
    Food original;
    SavedFood saved;
    Food copy1;
    Food copy2;

    static FoodFamily make(ScopedStore &store, const HealthRating &rating)
    {
        FoodFamily family;
        family.original = sampleFood(QStringLiteral("Pasta"));
        family.original.image = QStringLiteral("pasta.png");
        family.original.healthRating = rating;
        FoodActionsCoreData::addFood(store, family.original);
        family.original.isBookmarked = true;
        FoodActionsCoreData::updateFood(store, family.original.id, family.original);
        family.saved = StoreSnapshot::take(store).savedFoods.value(0);
        family.copy1 = Food::fromSavedFood(family.saved, false, family.original.date.addDays(1));
        family.copy2 = Food::fromSavedFood(family.saved, false, family.original.date.addDays(2));
        CopyLogActions::insertFoodEntity(store, family.copy1);
        CopyLogActions::insertFoodEntity(store, family.copy2);
        return family;
    }
};
