/*
 * Moves weight records into rows of the store's view context. Both update and insert copy the
 * record with write and end in save, so a failed save comes back as a value; update returns a
 * failed fetch the same way, while fetchEntity lets the StoreError through.
 */
#include "store/WeightLogActions.h"

#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

WeightLogEntityPtr WeightLogActions::fetchEntity(PersistenceController &store, const QUuid &id)
{
    return fetchById<WeightLogEntity>(store.viewContext(), id);
}

std::optional<StoreError> WeightLogActions::save(PersistenceController &store)
{
    ManagedObjectContext &context = store.viewContext();
    if (!context.hasChanges())
        return std::nullopt;
    try {
        context.save();
    } catch (const StoreError &error) {
        return error;
    }
    return std::nullopt;
}

void WeightLogActions::write(WeightLogEntity &row, const WeightLog &log)
{
    // The row takes the record's own id, so after an update whose log.id differs from the id
    // passed in, the row is found under log.id.
    row.id = log.id;
    row.date = log.date;
    row.weight = StoreValue::clampToInt32(log.weight, "weight");
    row.measurementType = rawValue(log.measurementType);
}

std::optional<StoreError> WeightLogActions::update(
    PersistenceController &store, const QUuid &id, const WeightLog &log)
{
    WeightLogEntityPtr row;
    try {
        row = fetchById<WeightLogEntity>(store.viewContext(), id);
    } catch (const StoreError &error) {
        return error;
    }
    if (!row)
        return std::nullopt;
    write(*row, log);
    return save(store);
}

std::optional<StoreError> WeightLogActions::insert(PersistenceController &store, const WeightLog &log)
{
    auto row = store.viewContext().insertNew<WeightLogEntity>();
    write(*row, log);
    return save(store);
}
