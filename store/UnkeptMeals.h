#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QJsonObject;

// Meals whose save did not end with their row stored, for a reason nobody was told of then
// (the store stopped while the photo was being written, the process was killed): the next
// start says which meals were not kept. Two notes beside the store keep them: the meals
// given up as the app stopped, and the meals being saved now, each recorded before its
// picture is encoded (or as soon as its analysis answered) and cleared once its row is
// written or it is given up for an account that ended. A process killed in between leaves
// the second note behind. A correction of a stored food whose answer is in hand is recorded
// there too, with what the food's row holds once it is stored. Main thread only.
namespace UnkeptMeals {

// Whose meal it is: the account signed in as its save started (its user id), none for a
// program without accounts. The notes keep only a salted hash of it, so that a meal is told
// to its own account and to nobody else, and the id itself is not beside the store.
using Owner = std::optional<QString>;

// Adds the meal (its name and the time it was logged for) to the note of the store at
// storePath; nothing for a store kept in memory.
void note(const QString &storePath, const QString &name, const QDateTime &date, const Owner &owner = {});

// Records, durably, that the meal id (name, date) is being saved: the record is on the disk
// when this returns. Recording a meal twice keeps one record.
void saving(const QString &storePath, const QUuid &id, const QString &name, const QDateTime &date,
    const Owner &owner = {});
// Records, durably, that the correction id of the stored food (its name and the time it was
// logged for, as the person knows it) is being saved, and what the food's row holds once it
// is (holds, in the form stored gives below). Recording it twice keeps one record.
void correcting(const QString &storePath, const QUuid &id, const QUuid &food, const QString &name,
    const QDateTime &date, const QJsonObject &holds, const Owner &owner = {});
// The meal's save, or the correction's, is over (its row is written, its account ended, or
// the note above tells of it; the correction was dropped or refused): its record goes.
// Nothing is written for one not recorded.
void saved(const QString &storePath, const QUuid &id);

// What the store holds of a food now: none when its row is not there, otherwise what the
// row holds, in the form a correction is recorded with.
using Stored = std::function<std::optional<QJsonObject>(const QUuid &)>;

// What a person is told of the meals noted since the last start and of those still recorded
// as being saved whose row stored does not find, and of the corrections recorded whose food's
// row does not hold them (none is told of a food no longer stored); empty when none, and
// both notes gone: they are told once. Only those of no account are told here, as the store
// opens and nobody is known yet: those of an account stay in the notes for takeFor.
QString take(const QString &storePath, const Stored &stored = {});
// The same for the meals and corrections of an account, once the account signed in at this
// start is known (none: nobody is): its own are told; those of another account, whose end
// (a sign out, a deletion, another account signing in) came before the process was killed,
// are given up as that end gives up its saves, with a line in the log, and never named.
QString takeFor(const QString &storePath, const Owner &signedIn, const Stored &stored = {});

// The account whose meals the notes hold has ended and its rows are gone: both notes go,
// and so does what this run has recorded, unread and untold.
void forgetAll(const QString &storePath);

} // namespace UnkeptMeals
