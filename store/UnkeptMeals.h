#pragma once

#include <QDateTime>
#include <QString>

// Meals whose save was given up before their row was stored, for a reason nobody was told
// of then (the store stopped while the photo was being written, say): a note beside the
// store keeps them, and the next start says which meals were not kept.
namespace UnkeptMeals {

// Adds the meal (its name and the time it was logged for) to the note of the store at
// storePath; nothing for a store kept in memory.
void note(const QString &storePath, const QString &name, const QDateTime &date);

// What a person is told of the meals noted since the last start (empty when none), and the
// note gone: they are told once.
QString take(const QString &storePath);

} // namespace UnkeptMeals
