#pragma once

// What the row actions of this folder share: fetching a row by id, and saving where a
// store failure cannot be recovered from.

#include "store/ManagedObjectContext.h"
#include "store/StoreLog.h"

#include <QUuid>

#include <memory>

namespace ViewContextSupport {

// A store failure the app cannot go on from: ends the process with its description.
[[noreturn]] inline void fatal(const StoreError &error)
{
    qFatal("%s", qUtf8Printable(error.localizedDescription()));
}

// Bookmark writes print this before they end the process.
[[noreturn]] inline void failBookmarking(const StoreError &error)
{
    qCInfo(lcStore).noquote() << QStringLiteral("Error occurred while bookmarking ")
            + error.localizedDescription();
    fatal(error);
}

// The first row of the entity with the given id, or null; tracked, since the actions fetch
// a row by id to change or delete it.
template<class Row> std::shared_ptr<Row> fetchById(ManagedObjectContext &context, const QUuid &id)
{
    return context.fetchFirstForEditing<Row>(Row::fetchRequest().where(QStringLiteral("id"), id));
}

// Like fetchById; a failed fetch ends the process through onFailure.
template<class Row>
std::shared_ptr<Row> fetchByIdOrDie(
    ManagedObjectContext &context, const QUuid &id, void (*onFailure)(const StoreError &) = &fatal)
{
    std::shared_ptr<Row> row;
    try {
        row = fetchById<Row>(context, id);
    } catch (const StoreError &error) {
        onFailure(error);
    }
    return row;
}

// Saves pending changes of the context, if any; a failed save is fatal.
inline void saveOrDie(ManagedObjectContext &context)
{
    if (!context.hasChanges())
        return;
    try {
        context.save();
    } catch (const StoreError &error) {
        fatal(error);
    }
}

} // namespace ViewContextSupport
