#pragma once

#include <QString>

struct Exercise;

// What an exercise is called where the user meets it: its name, else its kind's ("Run",
// "Weight lifting"), else "Describe" for a described workout the analysis gave no name.
// Home's cards show it, and a deleted exercise is said by it, as a deleted food is by its
// name.
namespace ExerciseTitle {
QString of(const Exercise &exercise);
// What a reader is told once the exercise is deleted: "Hill run deleted"; "Exercise
// deleted" for one that has only the placeholder.
QString deleted(const Exercise &exercise);
} // namespace ExerciseTitle
