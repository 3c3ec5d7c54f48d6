#include "activity/ExerciseLogger.h"

#include "store/ExerciseActions.h"
#include "store/StoreError.h"

PersistenceController &ExerciseLogger::store() const
{
    // A page made without the app's store cannot write; it says so like any failed write.
    if (!m_store)
        throw StoreError(QStringLiteral("Brivo"), 1, QStringLiteral("The store is not open."));
    return *m_store;
}

void ExerciseLogger::add(const Exercise &exercise)
{
    ExerciseActions::addExercise(store(), exercise);
}

void ExerciseLogger::update(const Exercise &exercise)
{
    ExerciseActions::updateExercise(store(), exercise);
}

void ExerciseLogger::remove(const Exercise &exercise)
{
    ExerciseActions::deleteExercise(store(), exercise);
}
