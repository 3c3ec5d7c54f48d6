#pragma once

#include "store/EntityPtrs.h"
#include "store/StoreError.h"

#include <QList>
#include <QUuid>

struct Food;
class PersistenceController;

// The food rows of the store: add, overwrite and delete; an edited original's saved food
// and copies follow its bookmark flag (BookmarkRule). Main thread only.
class FoodActionsCoreData
{
public:
    FoodActionsCoreData() = delete;

    // The row with id, or nullptr. Throws StoreError.
    static FoodEntityPtr fetchFoodEntity(PersistenceController &store, const QUuid &id);
    // As fetchFoodEntity; a failed fetch is logged and thrown.
    static FoodEntityPtr getFoodEntity(PersistenceController &store, const QUuid &id);
    // The saved food made from the original id (at most one). Throws StoreError.
    static QList<SavedFoodEntityPtr> fetchSavedFoods(PersistenceController &store, const QUuid &originalId);

    // Inserts a row; bookmark flags and links keep their defaults (an unbookmarked
    // original). Throws the save's StoreError.
    static void addFood(PersistenceController &store, const Food &food);
    // Overwrites the row with id and keeps saved food and copies in step, in one atomic
    // write; does nothing when no row has that id. Throws StoreError.
    static void updateFood(PersistenceController &store, const QUuid &id, const Food &food);
    static void deleteFood(PersistenceController &store, const QUuid &id);
    // Saves the view context when it has changes. Throws StoreError.
    static void save(PersistenceController &store);

    // The columns adding and updating write alike: id, name, per-serving values, ratio,
    // date, quantity, image, barcode and health score.
    static void writeCommon(FoodEntity &row, const Food &food);
};
