#pragma once

#include "model/SavedFood.h"
#include "store/EntityPtrs.h"
#include "store/StoreError.h"

#include <QUuid>

struct Food;
class PersistenceController;

// Copies of saved foods: logging a copy, overwriting a food row, and the detail page's
// Save on a copy. What the bookmark flags of originals, copies and saved foods do is
// BookmarkRule's; the flag operations here hand over to it. Main thread only.
class CopyLogActions
{
public:
    CopyLogActions() = delete;

    // Inserts a food row as a copy (isOriginal false; originalId only when bookmarked)
    // and saves.
    static void insertFoodEntity(PersistenceController &store, const Food &food);
    // The row with id, or nullptr. Throws StoreError.
    static FoodEntityPtr fetchFoodEntity(PersistenceController &store, const QUuid &id);
    // Overwrites the row with id from food (flags and links included) and saves; nullptr
    // when there is no such row.
    static FoodEntityPtr updateFoodEntity(PersistenceController &store, const QUuid &id, const Food &food);
    // Sets isBookmarked on every row whose originalId is originalId, straight in the
    // store. Throws StoreError.
    static void setBookmarked(PersistenceController &store, const QUuid &originalId, bool isBookmarked);
    // Clears isBookmarked on the row whose id is id, straight in the store. Throws StoreError.
    static void clearBookmark(PersistenceController &store, const QUuid &id);
    // Whether food still has the saved food's name, per-serving values and ingredients.
    static bool sameValues(const SavedFood &savedFood, const Food &food);
    // Saves the view context when it has changes. Throws StoreError.
    static void save(PersistenceController &store);

    // The detail page's Save on a stored food that is not an original: creates, keeps or
    // removes the saved food, detaches a copy whose values were edited, rewrites the row
    // and sets the bookmark flag of the original and all its copies.
    static void toggleBookmark(PersistenceController &store, const QUuid &id, const Food &food);

private:
    static void writeRow(FoodEntity &row, const Food &food);
};
