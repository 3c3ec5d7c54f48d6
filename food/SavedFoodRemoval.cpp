#include "food/SavedFoodRemoval.h"

#include "store/CopyLogActions.h"
#include "store/SavedFoodActions.h"

namespace SavedFoodRemoval {

void remove(const QUuid &savedFoodId, const std::optional<QUuid> &originalId)
{
    SavedFoodActions::deleteSavedFood(savedFoodId);
    if (!originalId)
        return;
    try {
        CopyLogActions::setBookmarked(*originalId, false);
        CopyLogActions::clearBookmark(*originalId);
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
}

} // namespace SavedFoodRemoval
