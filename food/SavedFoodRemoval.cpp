#include "food/SavedFoodRemoval.h"

#include "store/CopyLogActions.h"
#include "store/SavedFoodActions.h"

namespace SavedFoodRemoval {

void remove(PersistenceController &store, const QUuid &savedFoodId, const std::optional<QUuid> &originalId)
{
    SavedFoodActions::deleteSavedFood(store, savedFoodId);
    if (!originalId)
        return;
    try {
        CopyLogActions::setBookmarked(store, *originalId, false);
        CopyLogActions::clearBookmark(store, *originalId);
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
}

} // namespace SavedFoodRemoval
