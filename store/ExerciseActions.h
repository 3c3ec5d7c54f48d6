#pragma once

#include "model/Exercise.h"
#include "store/EntityPtrs.h"
#include "store/StoreError.h"

#include <QUuid>

class PersistenceController;

// The exercise rows of the store: add, overwrite and delete logged exercises. Main
// thread only; stored exercises always read back as native.
class ExerciseActions
{
public:
    ExerciseActions() = delete;

    // The row with id, or nullptr. Throws StoreError.
    static ExerciseEntityPtr fetchEntity(PersistenceController &store, const QUuid &id);
    // Inserts a row and saves. Throws the save error; a failed add leaves nothing behind.
    static void addExercise(PersistenceController &store, const Exercise &exercise);
    // Overwrite / delete the row with the exercise's id and save. Throw the fetch error,
    // or notFoundError() when there is no such row (nothing changes then).
    static void updateExercise(PersistenceController &store, const Exercise &exercise);
    static void deleteExercise(PersistenceController &store, const Exercise &exercise);
    // Saves the view context when it has changes. Throws StoreError.
    static void save(PersistenceController &store);

    // Empty domain, code 404, "Exercise entity not found."
    static StoreError notFoundError();

private:
    static void write(ExerciseEntity &row, const Exercise &exercise);
};
