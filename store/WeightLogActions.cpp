#include "store/WeightLogActions.h"

#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

WeightLogEntityPtr WeightLogActions::fetchEntity(const QUuid &id)
{
    return fetchById<WeightLogEntity>(id);
}

std::optional<StoreError> WeightLogActions::save()
{
    if (!context().hasChanges())
        return std::nullopt;
    try {
        context().save();
    } catch (const StoreError &error) {
        return error;
    }
    return std::nullopt;
}

void WeightLogActions::write(WeightLogEntity &row, const WeightLog &log)
{
    row.id = log.id;
    row.date = log.date;
    row.weight = StoreValue::clampToInt32(log.weight, "weight");
    row.measurementType = rawValue(log.measurementType);
}

std::optional<StoreError> WeightLogActions::update(const QUuid &id, const WeightLog &log)
{
    WeightLogEntityPtr row;
    try {
        row = fetchById<WeightLogEntity>(id);
    } catch (const StoreError &error) {
        return error;
    }
    if (!row)
        return std::nullopt;
    write(*row, log);
    return save();
}

std::optional<StoreError> WeightLogActions::insert(const WeightLog &log)
{
    auto row = context().insertNew<WeightLogEntity>();
    write(*row, log);
    return save();
}
