#pragma once

#include "model/WeightLog.h"
#include "store/Entities.h"
#include "store/StoreError.h"

#include <QUuid>

class PersistenceController;

// The weight rows of the store: the only writer of weight entries. Main thread only.
class WeightLogActions
{
public:
    WeightLogActions() = delete;

    // The row with id, or nullptr. Throws StoreError.
    static WeightLogEntityPtr fetchEntity(PersistenceController &store, const QUuid &id);
    // Saves the view context when it has changes; a failure is fatal.
    static void save(PersistenceController &store);
    // Writes the record into the row with id (its own id included) and saves; nothing
    // happens when no row has that id. A failed fetch is fatal.
    static void update(PersistenceController &store, const QUuid &id, const WeightLog &log);
    // Inserts a row from the record and saves.
    static void insert(PersistenceController &store, const WeightLog &log);

private:
    static void write(WeightLogEntity &row, const WeightLog &log);
};
