#include "store/WeightLogActions.h"

#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

WeightLogEntityPtr WeightLogActions::fetchEntity(const QUuid &id)
{
    return fetchById<WeightLogEntity>(id);
}

void WeightLogActions::save()
{
    saveOrDie();
}

void WeightLogActions::write(WeightLogEntity &row, const WeightLog &log)
{
    row.id = log.id;
    row.date = log.date;
    row.weight = StoreValue::clampToInt32(log.weight, "weight");
    row.measurementType = rawValue(log.measurementType);
}

void WeightLogActions::update(const QUuid &id, const WeightLog &log)
{
    const WeightLogEntityPtr row = fetchByIdOrDie<WeightLogEntity>(id);
    if (!row)
        return;
    write(*row, log);
    save();
}

void WeightLogActions::insert(const WeightLog &log)
{
    auto row = context().insertNew<WeightLogEntity>();
    write(*row, log);
    save();
}
