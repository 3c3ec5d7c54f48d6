#pragma once

#include "model/SavedFood.h"
#include "store/EntityPtrs.h"
#include "store/StoreError.h"

#include <QList>
#include <QUuid>

class PersistenceController;

// The saved-food rows of the store: add, find by id or by the original's id, overwrite
// and delete. Every write ends with a save of the whole view context. Main thread only.
class SavedFoodActions
{
public:
    SavedFoodActions() = delete;

    // Saves the view context when it has changes. Throws StoreError.
    static void save(PersistenceController &store);
    // Inserts a row (never looks for an existing one) and saves.
    static void addSavedFood(PersistenceController &store, const SavedFood &savedFood);
    // At most one row whose originalId is originalId. Throws StoreError.
    static QList<SavedFoodEntityPtr> fetchSavedFoods(PersistenceController &store, const QUuid &originalId);
    // The row whose id is id, or nullptr. Throws StoreError.
    static SavedFoodEntityPtr fetchSavedFood(PersistenceController &store, const QUuid &id);
    // Overwrite the row found by the saved food's originalId (or id) and save; nothing
    // happens when that key is absent or no row has it. id, isOriginal and originalId
    // are never rewritten.
    static void updateSavedFoodByOriginalId(PersistenceController &store, const SavedFood &savedFood);
    static void updateSavedFoodById(PersistenceController &store, const SavedFood &savedFood);
    // Deletes the row with id, if any, and saves.
    static void deleteSavedFood(PersistenceController &store, const QUuid &id);

private:
    static void write(SavedFoodEntity &row, const SavedFood &savedFood);
};
