#include "store/ExerciseActions.h"

#include "store/ViewContextSupport.h"

using namespace ViewContextSupport;

StoreError ExerciseActions::notFoundError()
{
    return StoreError(QString(), 404, QStringLiteral("Exercise entity not found."));
}

ExerciseEntityPtr ExerciseActions::fetchEntity(const QUuid &id)
{
    return fetchById<ExerciseEntity>(id);
}

void ExerciseActions::write(ExerciseEntity &row, const Exercise &exercise)
{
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

void ExerciseActions::addExercise(const Exercise &exercise)
{
    auto row = context().insertNew<ExerciseEntity>();
    write(*row, exercise);
    context().save();
}

void ExerciseActions::updateExercise(const Exercise &exercise)
{
    const auto row = fetchEntity(exercise.id);
    if (!row)
        throw notFoundError();
    write(*row, exercise);
    save();
}

void ExerciseActions::deleteExercise(const Exercise &exercise)
{
    const auto row = fetchEntity(exercise.id);
    if (!row)
        throw notFoundError();
    context().deleteObject(row);
    save();
}

void ExerciseActions::save()
{
    saveOrDie();
}
