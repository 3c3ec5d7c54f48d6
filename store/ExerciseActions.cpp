/*
 * Adds, overwrites and deletes exercise rows in the store's view context, saving after each
 * change. Update and delete first look the row up by the exercise's id and throw before touching
 * anything when there is none; add and update share write() to fill the row.
 */
#include "store/ExerciseActions.h"

#include "store/Persistence.h"
#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

StoreError ExerciseActions::notFoundError()
{
    return StoreError(QString(), 404, QStringLiteral("Exercise entity not found."));
}

ExerciseEntityPtr ExerciseActions::fetchEntity(PersistenceController &store, const QUuid &id)
{
    return fetchById<ExerciseEntity>(store.viewContext(), id);
}

void ExerciseActions::write(ExerciseEntity &row, const Exercise &exercise)
{
    // Sets every column of the row, so an update also clears optional values the exercise lacks.
    // source and externalCalories have no column and are not kept.
    row.name = exercise.name;
    row.met = exercise.met;
    row.weight = exercise.weight;
    row.duration = StoreValue::clampToInt32(exercise.duration, "duration");
    row.id = exercise.id;
    row.type = rawValue(exercise.type);
    row.text = exercise.text;
    row.date = exercise.date;
    row.intensity = exercise.intensity;
}

void ExerciseActions::addExercise(PersistenceController &store, const Exercise &exercise)
{
    auto row = store.viewContext().insertNew<ExerciseEntity>();
    write(*row, exercise);
    store.viewContext().save();
}

void ExerciseActions::updateExercise(PersistenceController &store, const Exercise &exercise)
{
    const auto row = fetchEntity(store, exercise.id);
    if (!row)
        throw notFoundError();
    write(*row, exercise);
    save(store);
}

void ExerciseActions::deleteExercise(PersistenceController &store, const Exercise &exercise)
{
    // Only the id is used; the other fields need not match the stored row.
    const auto row = fetchEntity(store, exercise.id);
    if (!row)
        throw notFoundError();
    store.viewContext().deleteObject(row);
    save(store);
}

void ExerciseActions::save(PersistenceController &store)
{
    saveChanges(store.viewContext());
}
