#pragma once

#include "store/ManagedObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QSqlDatabase;

// What the store file holds at one version: the entity tables with their columns (each
// column and table knows the version that added it), and the indexes. Opening a store of
// an earlier version adds what came later; a store that lacks something its own version
// had is not a whole store.
struct StoreSchema
{
    int version = 1;
    QList<EntityDescription> tables;
    // (table, column) pairs that lookups and day fetches filter on.
    QList<std::pair<QString, QString>> indexes;

    // The schema of this build: the entity tables of Entities at PersistenceController's
    // schema version.
    static const StoreSchema &current();

    // The statements that make a new store of version upTo (at most this schema's own),
    // user_version included: a test builds a store of an earlier version from them.
    QStringList createStatements(int upTo) const;

    // How the store on db stands against this schema.
    struct Standing
    {
        int storedVersion = 0;
        // Why the store is not whole (a table or column its own version had is missing);
        // empty when it is.
        QString missing;
        // The tables and optional columns a newer version declares that the store lacks.
        QList<const EntityDescription *> tablesToAdd;
        QList<std::pair<const EntityDescription *, AttributeDescription>> columnsToAdd;
        // The names of the indexes of the store's tables that it lacks (one removed, or a
        // version that came before them): lookups go on without them, only slower.
        QStringList indexesToAdd;
        // Each table's columns the store has, in this schema's order; empty for a missing table.
        QList<QStringList> present;
        // False when reading the store failed; error then says why.
        bool read = true;
        QString error;

        bool upToDate(int version) const
        {
            return storedVersion == version && tablesToAdd.isEmpty() && columnsToAdd.isEmpty()
                && indexesToAdd.isEmpty();
        }
    };
    Standing standingOf(const QSqlDatabase &db) const;

    // The name of the index on a table's column.
    static QString indexName(const QString &table, const QString &column);

    // The statements that bring a store of that standing to this version (to be run in one
    // transaction): the missing tables, the optional columns, every missing index,
    // user_version.
    QStringList upgradeStatements(const Standing &standing) const;
};
