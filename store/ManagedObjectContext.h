#pragma once

#include "store/ManagedObject.h"
#include "store/StoreChanges.h"
#include "store/StoreError.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class Clock;
struct sqlite3;
struct sqlite3_stmt;

// The main-thread working set over the store: objects inserted here, or fetched for
// editing, keep their unsaved changes until save() writes them in one transaction. A failed
// save rolls the transaction and the pending changes back, so nothing is half written and
// a retry does not write twice. Fetches read rows straight from SQLite, forward only.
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

    // Rows matching the request as objects of T, for reading: an object this context
    // already holds is returned as held (with its unsaved changes) and objects deleted here
    // are left out; the others are built from their rows and not tracked, so edits of them
    // are not saved (deleteObject() still deletes them). Fetch what is to be changed with
    // fetchForEditing().
    template<class T> QList<std::shared_ptr<T>> fetch(const FetchRequest &request)
    {
        return cast<T>(fetchObjects(
            request, [] { return std::make_shared<T>(); }, false));
    }

    // As fetch(), but every object returned is tracked: edits of it are written by the
    // next save().
    template<class T> QList<std::shared_ptr<T>> fetchForEditing(const FetchRequest &request)
    {
        return cast<T>(fetchObjects(
            request, [] { return std::make_shared<T>(); }, true));
    }

    // The first match of request (limit 1), or nullptr; fetched for reading.
    template<class T> std::shared_ptr<T> fetchFirst(FetchRequest request)
    {
        request.fetchLimit = 1;
        const auto objects = fetch<T>(request);
        return objects.isEmpty() ? nullptr : objects.first();
    }

    // The first match of request (limit 1), tracked for editing, or nullptr.
    template<class T> std::shared_ptr<T> fetchFirstForEditing(FetchRequest request)
    {
        request.fetchLimit = 1;
        const auto objects = fetchForEditing<T>(request);
        return objects.isEmpty() ? nullptr : objects.first();
    }

    // The rows matching request handed straight to onRow, without building objects: for
    // reads that turn rows into records at once. A row whose object this context holds is
    // handed to onHeld as that object instead (with its unsaved changes), and one deleted
    // here is left out, as fetch() does. Order as the request's. Before the first row,
    // reserve gets the number of rows the last read of the same form gave, to make room.
    template<class Reserve, class OnRow, class OnHeld>
    void readRows(const FetchRequest &request, Reserve &&reserve, OnRow &&onRow, OnHeld &&onHeld)
    {
        readRows(
            request,
            [](void *f, qsizetype rows) { (*static_cast<std::remove_reference_t<Reserve> *>(f))(rows); },
            &reserve,
            [](void *f, const RowReader &reader) {
                (*static_cast<std::remove_reference_t<OnRow> *>(f))(reader);
            },
            &onRow,
            [](void *f, const ManagedObject &object) {
                (*static_cast<std::remove_reference_t<OnHeld> *>(f))(object);
            },
            &onHeld);
    }

    // Number of stored rows matching request.
    int count(const FetchRequest &request);

    // Marks a fetched object (tracked or not) for deletion by the next save; an inserted
    // one is forgotten.
    void deleteObject(const std::shared_ptr<ManagedObject> &object);
    bool hasChanges() const;
    // Writes every pending change in one transaction. Throws StoreError; on failure
    // nothing of it is stored and the pending changes are dropped.
    void save();
    // Drops every pending change: inserts are forgotten, edits and deletes undone.
    void rollback();
    // Forgets every held object and pending change (after the store was emptied).
    void reset();

    // Runs work, whose saves and batch updates then land together or not at all: they
    // share one transaction, committed when work returns. When work throws, the
    // transaction is rolled back, the context forgets what it held (its objects no longer
    // match the store) and the error goes on to the caller. The change signals of the
    // writes come once, after the commit. Work run while another is running joins it.
    void performAtomically(const std::function<void()> &work);
    bool inAtomicWork() const { return m_group != nullptr; }
    // Runs action once what was written so far is in the store: at once outside an atomic
    // run (its saves have committed), else after the run commits; dropped when the run
    // rolls back. For what must follow a write only once it is kept (the cloud mirror).
    void afterCommit(std::function<void()> action);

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

    // Called before every write reaches the store (a save with changes, a batch update);
    // it may throw or end the process to keep the write from being taken.
    void setWriteGuard(std::function<void()> guard) { m_writeGuard = std::move(guard); }
    // Called inside the write's transaction, before its first statement (a save with
    // changes, a batch update); what it writes commits or rolls back with the write.
    void setWriteStarted(std::function<void()> hook) { m_writeStarted = std::move(hook); }

    // Hands error to the corruption handler when SQLite found the file corrupt or not a
    // database, for reads that go around this context (the streak rebuild's).
    void reportIfCorrupt(const StoreError &error) const;

    // Called after the connection was closed and opened again (prepared statements
    // belong to the old one).
    void connectionReopened();

    // Announces rows of entity that another connection to the same store inserted and
    // committed (column values in the entity's order): didSave, then didChange.
    void announceInserted(const EntityDescription &entity, const QList<QVariantList> &rows);

    // SQLite's own handle of the store's connection (owned by the connection); throws
    // StoreError when the connection has none.
    sqlite3 *connectionHandle() const;
    // SQLite's own handle of an open Qt connection, or nullptr.
    static sqlite3 *handleOf(const QSqlDatabase &db);

signals:
    // After a committed save or batch update, with the entities it touched.
    void didSave(const QStringList &entities);
    // Right after didSave, with what the write changed: kinds, ids and days.
    void didChange(const StoreChanges &changes);

private:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;
    using Objects = QList<std::shared_ptr<ManagedObject>>;
    Objects fetchObjects(const FetchRequest &request, const Factory &make, bool track);
    using ReserveFunction = void (*)(void *, qsizetype);
    using RowFunction = void (*)(void *, const RowReader &);
    using HeldFunction = void (*)(void *, const ManagedObject &);
    void readRows(const FetchRequest &request, ReserveFunction reserve, void *reserveContext,
        RowFunction onRow, void *rowContext, HeldFunction onHeld, void *heldContext);
    // The cached statement of request's form with request's values bound.
    sqlite3_stmt *boundFetch(const EntityDescription &entity, const FetchRequest &request);
    template<class T> static QList<std::shared_ptr<T>> cast(Objects &&objects)
    {
        QList<std::shared_ptr<T>> result;
        result.reserve(objects.size());
        for (auto &object : objects)
            result.append(std::static_pointer_cast<T>(std::move(object)));
        return result;
    }
    sqlite3_stmt *preparedRead(const QString &sql);
    void finalizeReads();
    void registerInserted(const std::shared_ptr<ManagedObject> &object);
    const EntityDescription &describe(const QString &entityName) const;
    QSqlQuery &prepared(const QString &sql);
    // The error to throw for error, reporting corruption first.
    StoreError sqlError(const QSqlError &error) const;
    StoreError sqliteError(sqlite3 *handle, int code) const;
    QString whereClause(
        const EntityDescription &entity, const QList<Condition> &conditions, QVariantList &bindings) const;
    void prune();
    QTimeZone timeZone() const;

    // What the writes of an atomic run touched, announced once it commits.
    struct Group
    {
        QStringList touched;
        StoreChangesBuilder changes;
        std::optional<StoreError> failure;
        QList<std::function<void()>> afterCommit;
    };
    std::unique_ptr<Group> m_group;

    QString m_connectionName;
    const Clock *m_clock = nullptr;
    QHash<QString, const EntityDescription *> m_entities;
    QHash<QString, QSqlQuery> m_statements;
    // Fetch statements on SQLite's handle, by their SQL; finalized before the connection
    // closes.
    QHash<QString, sqlite3_stmt *> m_reads;
    // The form of a fetch without its values: per condition its attribute, comparison and
    // whether it tests for NULL; then the order and the limit.
    struct FetchShape
    {
        const EntityDescription *entity = nullptr;
        QList<int> parts;
        bool operator==(const FetchShape &other) const = default;
        friend size_t qHash(const FetchShape &shape, size_t seed = 0)
        {
            return qHashMulti(seed, shape.entity, qHashRange(shape.parts.cbegin(), shape.parts.cend()));
        }
    };
    // Fetch statements (of m_reads) by the form of their requests.
    QHash<FetchShape, sqlite3_stmt *> m_fetches;
    // Rows the last readRows() of each fetch statement gave.
    QHash<sqlite3_stmt *, qsizetype> m_lastRows;
    // Objects held per entity, by primary key.
    QHash<QString, QHash<qint64, std::shared_ptr<ManagedObject>>> m_registered;
    QList<std::shared_ptr<ManagedObject>> m_inserted;
    std::function<void(const QString &)> m_onCorruption;
    std::function<void()> m_writeGuard;
    std::function<void()> m_writeStarted;
    // Counts resets: objects read before one are not taken in by deleteObject().
    quint64 m_generation = 0;
};
