#include "store/WeightLogActions.h"

#include "store/Persistence.h"
#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

WeightLogEntityPtr WeightLogActions::fetchEntity(PersistenceController &store, const QUuid &id)
{
    return fetchById<WeightLogEntity>(store.viewContext(), id);
}

void WeightLogActions::save(PersistenceController &store)
{
    saveOrDie(store.viewContext());
}

void WeightLogActions::write(WeightLogEntity &row, const WeightLog &log)
{
    row.id = log.id;
    row.date = log.date;
    row.weight = StoreValue::clampToInt32(log.weight, "weight");
    row.measurementType = rawValue(log.measurementType);
}

void WeightLogActions::update(PersistenceController &store, const QUuid &id, const WeightLog &log)
{
    const WeightLogEntityPtr row = fetchByIdOrDie<WeightLogEntity>(store.viewContext(), id);
    if (!row)
        return;
    write(*row, log);
    save(store);
}

void WeightLogActions::insert(PersistenceController &store, const WeightLog &log)
{
    auto row = store.viewContext().insertNew<WeightLogEntity>();
    write(*row, log);
    save(store);
}
