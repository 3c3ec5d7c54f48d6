#include "activity/ExerciseLogger.h"

#include "store/ExerciseActions.h"

void ExerciseLogger::add(const Exercise &exercise)
{
    ExerciseActions::addExercise(exercise);
}

void ExerciseLogger::update(const Exercise &exercise)
{
    ExerciseActions::updateExercise(exercise);
}

void ExerciseLogger::remove(const Exercise &exercise)
{
    ExerciseActions::deleteExercise(exercise);
}
