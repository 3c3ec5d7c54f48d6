#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>

// Meals whose save did not end with their row stored, for a reason nobody was told of then
// (the store stopped while the photo was being written, the process was killed): the next
// start says which meals were not kept. Two notes beside the store keep them: the meals
// given up as the app stopped, and the meals being saved now, each recorded before its
// picture is encoded (or as soon as its analysis answered) and cleared once its row is
// written or it is given up for an account that ended. A process killed in between leaves
// the second note behind. Main thread only.
namespace UnkeptMeals {

// Adds the meal (its name and the time it was logged for) to the note of the store at
// storePath; nothing for a store kept in memory.
void note(const QString &storePath, const QString &name, const QDateTime &date);

// Records, durably, that the meal id (name, date) is being saved: the record is on the disk
// when this returns. Recording a meal twice keeps one record.
void saving(const QString &storePath, const QUuid &id, const QString &name, const QDateTime &date);
// The meal's save is over (its row is written, its account ended, or the note above tells
// of it): its record goes. Nothing is written for a meal not recorded.
void saved(const QString &storePath, const QUuid &id);

// What a person is told of the meals noted since the last start and of those still recorded
// as being saved whose row isStored does not find (empty when none), and both notes gone:
// they are told once.
QString take(const QString &storePath, const std::function<bool(const QUuid &)> &isStored = {});

} // namespace UnkeptMeals
