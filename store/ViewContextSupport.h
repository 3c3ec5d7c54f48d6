#pragma once

// What the row actions of this folder share: the shared store's view context, fetching a
// row by id, and saving where a store failure cannot be recovered from.

#include "store/Persistence.h"

#include <QDebug>
#include <QUuid>

#include <memory>

namespace ViewContextSupport {

inline ManagedObjectContext &context()
{
    return PersistenceController::shared().viewContext();
}

// A store failure the app cannot go on from: ends the process with its description.
[[noreturn]] inline void fatal(const StoreError &error)
{
    qFatal("%s", qUtf8Printable(error.localizedDescription()));
}

// Bookmark writes print this before they end the process.
[[noreturn]] inline void failBookmarking(const StoreError &error)
{
    qInfo().noquote() << QStringLiteral("Error occurred while bookmarking ") + error.localizedDescription();
    fatal(error);
}

// The first row of the entity with the given id, or null.
template<class Row> std::shared_ptr<Row> fetchById(const QUuid &id)
{
    return context().fetchFirst<Row>(Row::fetchRequest().where(QStringLiteral("id"), id));
}

// Like fetchById; a failed fetch ends the process through onFailure.
template<class Row>
std::shared_ptr<Row> fetchByIdOrDie(const QUuid &id, void (*onFailure)(const StoreError &) = &fatal)
{
    std::shared_ptr<Row> row;
    try {
        row = fetchById<Row>(id);
    } catch (const StoreError &error) {
        onFailure(error);
    }
    return row;
}

// Saves pending changes of the view context, if any; a failed save is fatal.
inline void saveOrDie()
{
    if (!context().hasChanges())
        return;
    try {
        context().save();
    } catch (const StoreError &error) {
        fatal(error);
    }
}

} // namespace ViewContextSupport
