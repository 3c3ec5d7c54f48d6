#pragma once

#include "store/ManagedObject.h"
#include "store/StoreError.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>

class Clock;

// The main-thread working set over the store: objects fetched or inserted here keep
// their unsaved changes until save() writes them in one transaction. A failed save
// rolls the transaction and the pending changes back, so nothing is half written and
// a retry does not write twice.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    ManagedObjectContext(const QString &connectionName, const QList<const EntityDescription *> &entities,
        QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    QSqlDatabase database() const;

    // The clock whose time zone gives the days a change touched (not owned); the
    // system's zone without one.
    void setClock(const Clock *clock) { m_clock = clock; }

    // A new object of T (default attribute values), written by the next save.
    template<class T> std::shared_ptr<T> insertNew()
    {
        auto object = std::make_shared<T>();
        registerInserted(object);
        return object;
    }

    // Rows matching the request as objects of T; an object this context already holds
    // is returned as held (with its unsaved changes); objects deleted here are left out.
    template<class T> QList<std::shared_ptr<T>> fetch(const FetchRequest &request)
    {
        QList<std::shared_ptr<T>> result;
        const auto objects = fetchObjects(request, [] { return std::make_shared<T>(); });
        result.reserve(objects.size());
        for (const auto &object : objects)
            result.append(std::static_pointer_cast<T>(object));
        return result;
    }

    // The first match of request (limit 1), or nullptr.
    template<class T> std::shared_ptr<T> fetchFirst(FetchRequest request)
    {
        request.fetchLimit = 1;
        const auto objects = fetch<T>(request);
        return objects.isEmpty() ? nullptr : objects.first();
    }

    // Number of stored rows matching request.
    int count(const FetchRequest &request);

    void deleteObject(const std::shared_ptr<ManagedObject> &object);
    bool hasChanges() const;
    // Writes every pending change in one transaction. Throws StoreError; on failure
    // nothing of it is stored and the pending changes are dropped.
    void save();
    // Drops every pending change: inserts are forgotten, edits and deletes undone.
    void rollback();
    // Forgets every held object and pending change (after the store was emptied).
    void reset();

    // Sets attribute to value on every row matching conditions, straight in the store
    // and in one transaction, then brings held objects up to date. Unsaved edits of
    // other attributes of those objects stay pending. Returns the number of rows.
    int batchUpdate(const QString &entityName, const QString &attribute, const QVariant &value,
        const QList<Condition> &conditions);

    // Called with SQLite's description when it finds the file corrupt or not a database
    // while fetching or saving, before the error is thrown.
    void setCorruptionHandler(std::function<void(const QString &description)> handler)
    {
        m_onCorruption = std::move(handler);
    }

    // Called after the connection was closed and opened again (prepared statements
    // belong to the old one).
    void connectionReopened();

signals:
    // After a committed save or batch update, with the entities it touched.
    void didSave(const QStringList &entities);
    // Right after didSave, with what the write changed: kinds, ids and days.
    void didChange(const StoreChanges &changes);

private:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;
    QList<std::shared_ptr<ManagedObject>> fetchObjects(const FetchRequest &request, const Factory &make);
    void registerInserted(const std::shared_ptr<ManagedObject> &object);
    const EntityDescription &describe(const QString &entityName) const;
    QSqlQuery &prepared(const QString &sql);
    // The error to throw for error, reporting corruption first.
    StoreError sqlError(const QSqlError &error) const;
    QString whereClause(
        const EntityDescription &entity, const QList<Condition> &conditions, QVariantList &bindings) const;
    void prune();
    QTimeZone timeZone() const;

    QString m_connectionName;
    const Clock *m_clock = nullptr;
    QHash<QString, const EntityDescription *> m_entities;
    QHash<QString, QSqlQuery> m_statements;
    // Objects held per entity, by primary key.
    QHash<QString, QHash<qint64, std::shared_ptr<ManagedObject>>> m_registered;
    QList<std::shared_ptr<ManagedObject>> m_inserted;
    std::function<void(const QString &)> m_onCorruption;
};
