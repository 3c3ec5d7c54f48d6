#pragma once

#include "model/WeightLog.h"
#include "store/EntityPtrs.h"
#include "store/StoreError.h"

#include <QUuid>

class PersistenceController;

#include <optional>

// The weight rows of the store: the only writer of weight entries. Main thread only.
class WeightLogActions
{
public:
    WeightLogActions() = delete;

    // The row with id, or nullptr. Throws StoreError.
    static WeightLogEntityPtr fetchEntity(PersistenceController &store, const QUuid &id);
    // Saves the view context when it has changes. A failed save is returned, not fatal:
    // the context drops the unsaved change and the app goes on.
    static std::optional<StoreError> save(PersistenceController &store);
    // Writes the record into the row with id (its own id included) and saves; nothing
    // happens when no row has that id. Returns a failed fetch or save.
    static std::optional<StoreError> update(
        PersistenceController &store, const QUuid &id, const WeightLog &log);
    // Inserts a row from the record and saves; returns a failed save.
    static std::optional<StoreError> insert(PersistenceController &store, const WeightLog &log);

private:
    static void write(WeightLogEntity &row, const WeightLog &log);
};
