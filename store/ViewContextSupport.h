#pragma once

// What the row actions of this folder share: fetching a row by id, and saving. A store
// failure is thrown to the caller as StoreError; the user action that started the write
// reports it where the user acted, and a failed save leaves nothing of itself behind.

#include "store/ManagedObjectContext.h"
#include "store/StoreLog.h"

#include <QUuid>

#include <memory>

namespace ViewContextSupport {

// Bookmark writes print this before the error goes on to their caller.
[[noreturn]] inline void failBookmarking(const StoreError &error)
{
    qCInfo(lcStore).noquote() << QStringLiteral("Error occurred while bookmarking ")
            + error.localizedDescription();
    throw error;
}

// The first row of the entity with the given id, or null; tracked, since the actions fetch
// a row by id to change or delete it. Throws StoreError.
template<class Row> std::shared_ptr<Row> fetchById(ManagedObjectContext &context, const QUuid &id)
{
    return context.fetchFirstForEditing<Row>(Row::fetchRequest().where(QStringLiteral("id"), id));
}

// Like fetchById; a failed fetch goes through onFailure, which throws.
template<class Row>
std::shared_ptr<Row> fetchByIdReporting(
    ManagedObjectContext &context, const QUuid &id, void (*onFailure)(const StoreError &))
{
    try {
        return fetchById<Row>(context, id);
    } catch (const StoreError &error) {
        onFailure(error);
        throw;
    }
}

// Saves pending changes of the context, if any. Throws StoreError; the failed save's
// changes are then dropped.
inline void saveChanges(ManagedObjectContext &context)
{
    if (!context.hasChanges())
        return;
    context.save();
}

} // namespace ViewContextSupport
