#pragma once

#include "model/SavedFood.h"
#include "store/EntityPtrs.h"

#include <QUuid>

struct Food;
class PersistenceController;

// How an original food, the saved food made from it and the copies logged from that
// saved food keep their bookmark in step:
// - bookmarking an original makes its saved food, which points at the original; editing a
//   bookmarked original rewrites that saved food (its id and first bookmark date stay);
//   unbookmarking an original removes its saved food and clears the flag of every copy;
// - a copy is logged as not original, and keeps the original's id only while bookmarked;
// - Save on a stored copy keeps (or makes again) the saved food while the copy has its
//   values, detaches a copy whose values were edited, and sets the flag of the original
//   and of all its copies; unbookmarking there removes the saved food likewise. A copy that
//   stays a copy gets the page's values in its row (its serving count among them).
// A bookmark step that cannot read or write the store throws StoreError; the detail page's
// Save runs as one atomic store write, so a refused step leaves nothing half done. Main
// thread only.
class BookmarkRule
{
public:
    BookmarkRule() = delete;

    // After a logged food's row was overwritten from food (not yet saved): the saved food
    // and the copies follow the food's flag when it is an original.
    static void followEdit(PersistenceController &store, const Food &food);
    // The detail page's Save on the stored food with id, which is not an original.
    static void toggle(PersistenceController &store, const QUuid &id, const Food &food);

    // The flags and link of a copy being logged from food.
    static void markCopy(FoodEntity &row, const Food &food);
    // Sets isBookmarked on every row whose originalId is originalId, straight in the
    // store. Throws StoreError.
    static void setBookmarked(PersistenceController &store, const QUuid &originalId, bool isBookmarked);
    // Clears isBookmarked on the row whose id is id, straight in the store. Throws StoreError.
    static void clearBookmark(PersistenceController &store, const QUuid &id);
    // Whether food still has the saved food's name, per-serving values and ingredients. A
    // missing ingredient list and an empty one both mean no ingredients: the detail page
    // shows a row without a list as an empty one and hands that back.
    static bool sameValues(const SavedFood &savedFood, const Food &food);

private:
    static void toggleSteps(PersistenceController &store, const QUuid &id, const Food &food);
};
