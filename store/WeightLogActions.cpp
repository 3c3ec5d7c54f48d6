#include "store/WeightLogActions.h"

#include "store/Persistence.h"

namespace {

ManagedObjectContext &context()
{
    return PersistenceController::shared().viewContext();
}

} // namespace

WeightLogEntityPtr WeightLogActions::fetchEntity(const QUuid &id)
{
    return context().fetchFirst<WeightLogEntity>(
        WeightLogEntity::fetchRequest().where(QStringLiteral("id"), id));
}

void WeightLogActions::save()
{
    if (!context().hasChanges())
        return;
    try {
        context().save();
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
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
    WeightLogEntityPtr row;
    try {
        row = fetchEntity(id);
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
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
