/*
 * Picks the title shown for an exercise and builds the message for its deletion from it.
 */
#include "model/ExerciseTitle.h"

#include "model/Exercise.h"

QString ExerciseTitle::of(const Exercise &exercise)
{
    if (exercise.name)
        return *exercise.name;
    switch (exercise.type) {
    case ExerciseType::running:
        return QStringLiteral("Run");
    case ExerciseType::weightLifting:
        return QStringLiteral("Weight lifting");
    case ExerciseType::custom:
        break;
    }
    return QStringLiteral("Describe");
}

QString ExerciseTitle::deleted(const Exercise &exercise)
{
    // A name of only spaces counts as unnamed here, giving "Exercise deleted", though of() returns
    // it as it stands.
    const bool named
        = exercise.name ? !exercise.name->trimmed().isEmpty() : exercise.type != ExerciseType::custom;
    return (named ? of(exercise).trimmed() : QStringLiteral("Exercise")) + QStringLiteral(" deleted");
}
