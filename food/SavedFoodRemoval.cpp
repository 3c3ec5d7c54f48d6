#include "food/SavedFoodRemoval.h"

#include "store/CopyLogActions.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

namespace SavedFoodRemoval {

void remove(PersistenceController &store, const QUuid &savedFoodId, const std::optional<QUuid> &originalId)
{
    // The saved food goes only together with the bookmark of its original and copies.
    store.viewContext().performAtomically([&] {
        SavedFoodActions::deleteSavedFood(store, savedFoodId);
        if (!originalId)
            return;
        CopyLogActions::setBookmarked(store, *originalId, false);
        CopyLogActions::clearBookmark(store, *originalId);
    });
}

} // namespace SavedFoodRemoval
