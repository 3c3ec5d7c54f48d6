#pragma once

#include <QUuid>

#include <optional>

class PersistenceController;

// Takes a food off the saved-foods list: deletes the saved food and clears the bookmark
// of the logged food it was saved from and of every copy logged from it. The list's
// delete and the detail page's Save, Delete and clean-up on a saved food being edited share
// it. One atomic write: a refused step throws StoreError and changes nothing.
namespace SavedFoodRemoval {
void remove(PersistenceController &store, const QUuid &savedFoodId, const std::optional<QUuid> &originalId);
}
