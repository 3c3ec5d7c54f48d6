/*
 * Keeps objects read from SQLite tables in memory by entity name and row key, and writes their
 * changes back in a transaction. Fetches run on raw sqlite3 statements cached by the form of the
 * request, and an object already held takes the place of its row; counting and writing use cached
 * QSqlQuery objects on the same named connection. A held object carries a copy of its last stored
 * values, which save() compares with the current ones to find what to write. Inside
 * performAtomically() the changes gather in one group and are announced after its commit. When the
 * connection is replaced, connectionReopened() has to drop both statement caches before they are
 * used again.
 */
#include "store/ManagedObjectContext.h"

#include "platform/Clock.h"
#include "store/RowReader.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {

QString columnList(const EntityDescription &entity)
{
    QStringList columns;
    for (const auto &attribute : entity.attributes)
        columns.append(quotedIdentifier(attribute.name));
    return columns.join(QLatin1String(", "));
}

// The return after the switch is reached only by a value that is none of the six operators.
const char *sqlOperator(Condition::Op op)
{
    switch (op) {
    case Condition::Equal:
        return "=";
    case Condition::NotEqual:
        return "<>";
    case Condition::Less:
        return "<";
    case Condition::LessOrEqual:
        return "<=";
    case Condition::Greater:
        return ">";
    case Condition::GreaterOrEqual:
        return ">=";
    }
    return "=";
}

// The message comes from the connection's most recent error, so this has to run before another
// call on the same handle replaces it.
StoreError plainSqliteError(sqlite3 *handle, int code)
{
    return StoreError(QStringLiteral("SQLite"), code, QString::fromUtf8(sqlite3_errmsg(handle)));
}

// Binds a column value as Qt's SQLite driver would: numbers as numbers, bytes as a blob,
// anything else as text.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // Tested before the type, because a null variant can still carry one: a null QString would
    // otherwise be bound as empty text instead of NULL.
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local byte array is gone before the
        // statement is stepped.
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        // The length is in bytes, not characters: five UTF-16 units are passed as 10. The text is
        // copied for the same reason as the blob.
        return sqlite3_bind_text16(
            statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// Leaves a statement ready for its next use, whatever happened to this one: a statement
// left mid-way would keep its read transaction open.
struct ResetOnExit
{
    sqlite3_stmt *statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

} // namespace

ManagedObjectContext::ManagedObjectContext(
    const QString &connectionName, const QList<const EntityDescription *> &entities, QObject *parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
    // Only the pointers are stored, so the descriptions must outlive the context. Two descriptions
    // with the same name leave the later one in place.
    for (const auto *entity : entities)
        m_entities.insert(entity->name, entity);
}

ManagedObjectContext::~ManagedObjectContext()
{
    m_statements.clear();
    finalizeReads();
}

// The driver hands its connection over as a variant holding a sqlite3 pointer. The type name is
// checked before the cast, so a missing driver, an invalid handle or another kind of database
// gives null instead of a misread pointer.
sqlite3 *ManagedObjectContext::handleOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

sqlite3 *ManagedObjectContext::connectionHandle() const
{
    sqlite3 *connection = handleOf(database());
    if (!connection)
        throw StoreError(
            QStringLiteral("Store"), 1, QStringLiteral("The store has no open SQLite connection"));
    return connection;
}

// Statements are cached by their SQL text and stay owned by m_reads, so callers reset them but
// never finalize them. They are compiled as persistent, which tells SQLite to expect a long life
// and much reuse.
sqlite3_stmt *ManagedObjectContext::preparedRead(const QString &sql)
{
    if (sqlite3_stmt *statement = m_reads.value(sql))
        return statement;
    sqlite3 *connection = connectionHandle();
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare16_v3(connection, sql.utf16(), int(sql.size() * sizeof(QChar)),
        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        // After a failed prepare the statement is null, and finalizing null does nothing.
        sqlite3_finalize(statement);
        throw sqliteError(connection, code);
    }
    m_reads.insert(sql, statement);
    return statement;
}

void ManagedObjectContext::finalizeReads()
{
    // These two tables refer to the statements by pointer without owning them. They go together
    // with the statements, so no lookup can return a finalized one and no row count is left for an
    // address that a new statement may reuse.
    m_fetches.clear();
    m_lastRows.clear();
    for (sqlite3_stmt *statement : std::as_const(m_reads))
        sqlite3_finalize(statement);
    m_reads.clear();
}

QSqlDatabase ManagedObjectContext::database() const
{
    // The false keeps the lookup from opening a closed connection as a side effect.
    return QSqlDatabase::database(m_connectionName, false);
}

const EntityDescription &ManagedObjectContext::describe(const QString &entityName) const
{
    const auto *entity = m_entities.value(entityName);
    if (!entity)
        throw StoreError(QStringLiteral("Store"), 1, QStringLiteral("Unknown entity ") + entityName);
    return *entity;
}

// Builds the error first and then reports corruption, so the callback has run by the time the
// caller throws the result.
StoreError ManagedObjectContext::sqliteError(sqlite3 *handle, int code) const
{
    StoreError error = plainSqliteError(handle, code);
    reportIfCorrupt(error);
    return error;
}

void ManagedObjectContext::reportIfCorrupt(const StoreError &error) const
{
    // Extended result codes keep the primary code in their low byte: 267 is 11 + 256, and masking
    // it gives 11, SQLITE_CORRUPT.
    const int primary = error.code() & 0xff;
    if (error.domain() == QLatin1String("SQLite") && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        && m_onCorruption)
        m_onCorruption(error.localizedDescription());
}

StoreError ManagedObjectContext::sqlError(const QSqlError &error) const
{
    // SQLITE_CORRUPT and SQLITE_NOTADB, also as extended codes.
    bool ok = false;
    // Qt passes the native code as text. If it is not a number, ok is false and the error is not
    // taken for corruption.
    const int primary = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && (primary == 11 || primary == 26) && m_onCorruption)
        m_onCorruption(error.text());
    return StoreError::fromSql(error);
}

// Returns a reference into m_statements, compiling the query on first use of its text. Callers
// finish with one query before asking for the next, since adding an entry may move the others. A
// query that fails to prepare is not cached, so the next call tries again.
QSqlQuery &ManagedObjectContext::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery query(database());
        // Rows are read once, in order: Qt need not keep them for going back.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw sqlError(query.lastError());
        it = m_statements.insert(sql, query);
    }
    return it.value();
}

// Compiled statements belong to the connection they were prepared on, so none can be carried over
// to a new one. Held objects are untouched; the next query compiles its statement afresh.
void ManagedObjectContext::connectionReopened()
{
    m_statements.clear();
    finalizeReads();
}

// Joins the conditions with AND and appends to bindings one value for each question mark, in the
// same order. Equality with null becomes IS NULL and takes no binding: a equal to null and b less
// than 5 give WHERE a IS NULL AND b < ?, with 5 as the only binding. No conditions give an empty
// string.
QString ManagedObjectContext::whereClause(
    const EntityDescription &entity, const QList<Condition> &conditions, QVariantList &bindings) const
{
    QStringList parts;
    for (const auto &condition : conditions) {
        if (entity.indexOf(condition.attribute) < 0)
            throw StoreError(QStringLiteral("Store"), 1,
                QStringLiteral("Unknown attribute %1 of %2").arg(condition.attribute, entity.name));
        const QVariant column = StoreValue::toColumn(entity.typeOf(condition.attribute), condition.value);
        // In SQL, = NULL and <> NULL match no row, hence the separate form. The ordering
        // comparisons keep their question mark, and with a null bound to it they match nothing.
        if (column.isNull() && (condition.op == Condition::Equal || condition.op == Condition::NotEqual)) {
            parts.append(quotedIdentifier(condition.attribute)
                + (condition.op == Condition::Equal ? QLatin1String(" IS NULL")
                                                    : QLatin1String(" IS NOT NULL")));
            continue;
        }
        parts.append(quotedIdentifier(condition.attribute) + QLatin1Char(' ')
            + QLatin1String(sqlOperator(condition.op)) + QLatin1String(" ?"));
        bindings.append(column);
    }
    return parts.isEmpty() ? QString() : QLatin1String(" WHERE ") + parts.join(QLatin1String(" AND "));
}

// Builds a compact key for the request while collecting its values, and composes SQL text only
// when that key is new. The returned statement is bound but not stepped, and the caller must reset
// it after use; both callers do so through ResetOnExit.
sqlite3_stmt *ManagedObjectContext::boundFetch(const EntityDescription &entity, const FetchRequest &request)
{
    // The request's form (attributes, comparisons, order, limit) names its statement; only
    // the values differ between fetches of one form.
    FetchShape shape { &entity, {} };
    QVariantList bindings;
    for (const auto &condition : request.conditions) {
        const int index = entity.indexOf(condition.attribute);
        if (index < 0)
            throw StoreError(QStringLiteral("Store"), 1,
                QStringLiteral("Unknown attribute %1 of %2").arg(condition.attribute, entity.name));
        const QVariant column = StoreValue::toColumn(entity.attributes.at(index).type, condition.value);
        const bool nullTest
            = column.isNull() && (condition.op == Condition::Equal || condition.op == Condition::NotEqual);
        // Packs attribute, operator and null test into one number: attribute 3 with operator value
        // 2 and a non-null operand gives 48 + 4 + 0 = 52. The fields stay apart as long as
        // operator values are below 8. The null test belongs in the key because it changes the SQL
        // text and the number of parameters.
        shape.parts.append(index * 16 + condition.op * 2 + (nullTest ? 1 : 0));
        if (!nullTest)
            bindings.append(column);
    }
    // The other parts are never negative, so -1 marks where the conditions end and the sort order
    // begins. Without it, a condition and a sort could produce the same key.
    shape.parts.append(-1);
    for (const auto &sort : request.sortDescriptors) {
        const int index = entity.indexOf(sort.attribute);
        if (index < 0)
            throw StoreError(
                QStringLiteral("Store"), 1, QStringLiteral("Unknown sort attribute ") + sort.attribute);
        shape.parts.append(index * 2 + (sort.ascending ? 1 : 0));
    }
    shape.parts.append(-1);
    // Zero and negative limits both mean no LIMIT clause, so they share one key. A positive limit
    // is written into the SQL itself, so each one has its own statement.
    shape.parts.append(qMax(0, request.fetchLimit));

    sqlite3_stmt *statement = m_fetches.value(shape);
    if (!statement) {
        // The values were already collected above, in the same order and with the same null tests
        // left out, so this second list is dropped.
        QVariantList unused;
        QString sql = QLatin1String("SELECT \"pk\", ") + columnList(entity) + QLatin1String(" FROM ")
            + quotedIdentifier(entity.name) + whereClause(entity, request.conditions, unused);
        if (!request.sortDescriptors.isEmpty()) {
            QStringList order;
            for (const auto &sort : request.sortDescriptors)
                order.append(quotedIdentifier(sort.attribute)
                    + (sort.ascending ? QLatin1String(" ASC") : QLatin1String(" DESC")));
            // The pk settles ties, so rows with equal sort values come back in a fixed order.
            // Without sort descriptors no order is requested at all.
            sql += QLatin1String(" ORDER BY ") + order.join(QLatin1String(", "))
                + QLatin1String(", \"pk\" ASC");
        }
        if (request.fetchLimit > 0)
            sql += QLatin1String(" LIMIT ") + QString::number(request.fetchLimit);
        statement = preparedRead(sql);
        m_fetches.insert(shape, statement);
    }
    // SQLite numbers parameters from 1. A reset keeps old bindings, so every parameter is bound
    // again on each use and no value is left from the previous fetch.
    for (int i = 0; i < bindings.size(); ++i) {
        const int code = bindValue(statement, i + 1, bindings.at(i));
        if (code != SQLITE_OK) {
            sqlite3_reset(statement);
            throw sqliteError(sqlite3_db_handle(statement), code);
        }
    }
    return statement;
}

// Steps through the matching rows and returns one object per row, reusing the held object where
// there is one. With track set, new objects are held and take part in save(); otherwise they are
// plain copies that remember where they came from. Conditions and order are evaluated by SQLite on
// stored rows, not on unsaved edits.
ManagedObjectContext::Objects ManagedObjectContext::fetchObjects(
    const FetchRequest &request, const Factory &make, bool track)
{
    const EntityDescription &entity = describe(request.entityName);
    qsizetype heldCount = 0;
    for (const auto &objects : std::as_const(m_registered))
        heldCount += objects.size();
    // Pruning happens before the rows are read, so it cannot detach an object this fetch is about
    // to return.
    if (heldCount > 512)
        prune();

    sqlite3_stmt *statement = boundFetch(entity, request);
    ResetOnExit reset { statement };

    // Objects held here win over their rows; a read-only fetch adds none.
    QHash<qint64, std::shared_ptr<ManagedObject>> *held = nullptr;
    if (track) {
        held = &m_registered[entity.name];
    } else if (auto it = m_registered.find(entity.name); it != m_registered.end()) {
        held = &it.value();
    }
    // Taken once before the loop: a row comes up only once in a fetch, so objects added along the
    // way need no lookup.
    const bool anyHeld = held && !held->isEmpty();
    // Column 0 is the pk, so the attributes start at column 1, in the order columnList() gives
    // them.
    const RowReader reader(statement, 1);
    Objects result;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 pk = sqlite3_column_int64(statement, 0);
        if (anyHeld) {
            if (const auto existing = held->value(pk)) {
                // A deleted object keeps its row until save(), so the row still turns up here and
                // is skipped instead of being read again as a new object.
                if (!existing->isDeleted())
                    result.append(existing);
                continue;
            }
        }
        auto object = make();
        object->readRow(reader);
        object->m_pk = pk;
        // Together with the pk, these let deleteObject() tell whether an untracked object still
        // refers to a row of this context.
        object->m_readBy = this;
        object->m_generation = m_generation;
        if (track) {
            // The snapshot is taken from the object, not from the raw columns, so that save()
            // later compares two results of values().
            object->m_committed = object->values();
            object->m_inContext = true;
            held->insert(pk, object);
        }
        result.append(std::move(object));
    }
    if (code != SQLITE_DONE)
        throw sqliteError(sqlite3_db_handle(statement), code);
    return result;
}

// Hands rows to callbacks without creating objects. Each row goes to onRow, or to onHeld when its
// object is held; rows of deleted objects go to neither.
void ManagedObjectContext::readRows(const FetchRequest &request, ReserveFunction reserve,
    void *reserveContext, RowFunction onRow, void *rowContext, HeldFunction onHeld, void *heldContext)
{
    const EntityDescription &entity = describe(request.entityName);
    sqlite3_stmt *statement = boundFetch(entity, request);
    ResetOnExit reset { statement };

    // Objects held here win over their rows, as in fetch().
    const QHash<qint64, std::shared_ptr<ManagedObject>> *held = nullptr;
    if (auto it = m_registered.constFind(entity.name); it != m_registered.cend() && !it->isEmpty())
        held = &it.value();
    // Holds the row count of this statement's last complete run, zero at first, as a size hint for
    // the receiver. It belongs to the request's form, so runs with other values share it, and a
    // run that fails leaves it as it was.
    qsizetype &lastRows = m_lastRows[statement];
    reserve(reserveContext, lastRows);
    const RowReader reader(statement, 1);
    qsizetype rows = 0;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        if (held) {
            if (const auto existing = held->value(sqlite3_column_int64(statement, 0))) {
                if (!existing->isDeleted())
                    onHeld(heldContext, *existing);
                continue;
            }
        }
        onRow(rowContext, reader);
    }
    if (code != SQLITE_DONE)
        throw sqliteError(sqlite3_db_handle(statement), code);
    lastRows = rows;
}

// Counts stored rows in the database, so objects waiting to be inserted or deleted do not affect
// the result until they are saved.
int ManagedObjectContext::count(const FetchRequest &request)
{
    const EntityDescription &entity = describe(request.entityName);
    QVariantList bindings;
    const QString sql = QLatin1String("SELECT COUNT(*) FROM ") + quotedIdentifier(entity.name)
        + whereClause(entity, request.conditions, bindings);
    QSqlQuery &query = prepared(sql);
    for (int i = 0; i < bindings.size(); ++i)
        query.bindValue(i, bindings.at(i));
    if (!query.exec() || !query.next()) {
        // The error is read before finish(), and finish() runs on both paths so that the cached
        // query does not hold its read open.
        const StoreError error = sqlError(query.lastError());
        query.finish();
        throw error;
    }
    const int result = query.value(0).toInt();
    query.finish();
    return result;
}

void ManagedObjectContext::registerInserted(const std::shared_ptr<ManagedObject> &object)
{
    object->m_inContext = true;
    // A negative pk marks an object that has no row yet; save() replaces it with the new row's
    // key.
    object->m_pk = -1;
    m_inserted.append(object);
}

// Only marks the object; the row is removed by save(). Null is ignored, and so is an untracked
// object without a pk, from another context or from before the last reset().
void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject> &object)
{
    if (!object)
        return;
    if (!object->m_inContext) {
        // Fetched for reading: the held object of its row is deleted, or it is taken in.
        if (object->m_pk < 0 || object->m_readBy != this || object->m_generation != m_generation)
            return;
        auto &held = m_registered[object->entity().name];
        if (const auto existing = held.value(object->m_pk)) {
            existing->m_deleted = true;
            return;
        }
        object->m_committed = object->values();
        object->m_inContext = true;
        held.insert(object->m_pk, object);
    }
    // An inserted object that was never saved has no row to delete, so it just leaves the waiting
    // list.
    if (object->m_pk < 0) {
        m_inserted.removeAll(object);
        object->m_inContext = false;
        return;
    }
    object->m_deleted = true;
}

bool ManagedObjectContext::hasChanges() const
{
    if (!m_inserted.isEmpty())
        return true;
    for (const auto &objects : m_registered) {
        for (const auto &object : objects) {
            if (object->isDeleted() || object->isUpdated())
                return true;
        }
    }
    return false;
}

QTimeZone ManagedObjectContext::timeZone() const
{
    return m_clock ? m_clock->timeZone() : QTimeZone::systemTimeZone();
}

// Collects the changed objects, writes them in one transaction, and updates the in-memory state
// only once every write has succeeded. On failure the pending changes are dropped through
// rollback() and the error is thrown on. With nothing to write it returns before the guard, the
// transaction and the signals.
void ManagedObjectContext::save()
{
    // Each held object's values are made once: compared with the committed ones, written
    // when they differ, and kept as the committed ones after the commit.
    struct Write
    {
        ManagedObject *object;
        const EntityDescription *entity;
        QVariantList columns; // empty for a delete
    };
    QList<Write> writes;
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it) {
        const EntityDescription &entity = describe(it.key());
        for (const auto &object : it.value()) {
            if (object->isDeleted()) {
                writes.append({ object.get(), &entity, {} });
                continue;
            }
            QVariantList columns = object->values();
            if (columns != object->m_committed)
                writes.append({ object.get(), &entity, std::move(columns) });
        }
    }
    if (writes.isEmpty() && m_inserted.isEmpty())
        return;
    if (m_writeGuard)
        m_writeGuard();

    QSqlDatabase db = database();
    // Inside an atomic run the run's transaction holds these writes, and a failure is
    // undone by the run as a whole.
    const bool grouped = m_group != nullptr;
    if (!grouped && !db.transaction()) {
        const StoreError error = sqlError(db.lastError());
        rollback();
        throw error;
    }
    if (m_writeStarted)
        m_writeStarted();

    QStringList ownTouched;
    StoreChangesBuilder ownChanges(timeZone());
    QStringList &touched = grouped ? m_group->touched : ownTouched;
    StoreChangesBuilder &changes = grouped ? m_group->changes : ownChanges;
    // Lists each table once but records every row version, so an edit that moves a row from one
    // date to another reports both dates.
    const auto touch = [&](const EntityDescription &entity, const QVariantList &columns) {
        if (!touched.contains(entity.name))
            touched.append(entity.name);
        changes.addRow(entity.kind, columns, entity.idColumn, entity.dateColumn);
    };
    QList<std::pair<qint64, QVariantList>> insertedRows;
    try {
        // Deletes and updates go before the inserts, so a new row can take over a unique value
        // that a deleted row gives up.
        for (const Write &write : std::as_const(writes)) {
            const EntityDescription &entity = *write.entity;
            if (write.object->isDeleted()) {
                QSqlQuery &query = prepared(QLatin1String("DELETE FROM ") + quotedIdentifier(entity.name)
                    + QLatin1String(" WHERE \"pk\" = ?"));
                query.bindValue(0, write.object->m_pk);
                if (!query.exec())
                    throw sqlError(query.lastError());
            } else {
                // Every attribute is written, even if only one changed, so each entity needs just
                // one cached UPDATE. With three attributes, the values take positions 0 to 2 and
                // the pk position 3.
                QStringList sets;
                for (const auto &attribute : entity.attributes)
                    sets.append(quotedIdentifier(attribute.name) + QLatin1String(" = ?"));
                QSqlQuery &query = prepared(QLatin1String("UPDATE ") + quotedIdentifier(entity.name)
                    + QLatin1String(" SET ") + sets.join(QLatin1String(", "))
                    + QLatin1String(" WHERE \"pk\" = ?"));
                for (int i = 0; i < write.columns.size(); ++i)
                    query.bindValue(i, write.columns.at(i));
                query.bindValue(write.columns.size(), write.object->m_pk);
                if (!query.exec())
                    throw sqlError(query.lastError());
                touch(entity, write.columns);
            }
            // A deleted or edited row leaves what it was before.
            touch(entity, write.object->m_committed);
        }
        for (const auto &object : std::as_const(m_inserted)) {
            const EntityDescription &entity = object->entity();
            QStringList marks;
            for (int i = 0; i < entity.attributes.size(); ++i)
                marks.append(QStringLiteral("?"));
            QSqlQuery &query = prepared(QLatin1String("INSERT INTO ") + quotedIdentifier(entity.name)
                + QLatin1String(" (") + columnList(entity) + QLatin1String(") VALUES (")
                + marks.join(QLatin1String(", ")) + QLatin1Char(')'));
            QVariantList columns = object->values();
            for (int i = 0; i < columns.size(); ++i)
                query.bindValue(i, columns.at(i));
            if (!query.exec())
                throw sqlError(query.lastError());
            touch(entity, columns);
            // One entry is added per inserted object, in the order of m_inserted; the loop after
            // the commit pairs them by index.
            insertedRows.append({ query.lastInsertId().toLongLong(), std::move(columns) });
        }
        if (!grouped && !db.commit())
            throw sqlError(db.lastError());
    } catch (const StoreError &error) {
        if (grouped)
            m_group->failure = error;
        else
            db.rollback();
        rollback();
        throw;
    }

    for (Write &write : writes) {
        ManagedObject *object = write.object;
        if (object->isDeleted()) {
            object->m_inContext = false;
            object->m_deleted = false;
            // The pk is copied because the object's own is cleared before the lookup. Removing the
            // entry may release the last reference, so the object is not used after that.
            const qint64 pk = object->m_pk;
            object->m_pk = -1;
            m_registered[write.entity->name].remove(pk);
        } else {
            object->m_committed = std::move(write.columns);
        }
    }
    for (qsizetype i = 0; i < m_inserted.size(); ++i) {
        const auto &object = m_inserted.at(i);
        object->m_pk = insertedRows.at(i).first;
        object->m_committed = std::move(insertedRows[i].second);
        m_registered[object->entity().name].insert(object->m_pk, object);
    }
    // Has to come before prune(): while this list still refers to the new objects, none of them
    // looks unused.
    m_inserted.clear();
    prune();
    if (grouped)
        return;
    emit didSave(touched);
    emit didChange(changes.build());
}

// Runs the work in one transaction, so that all saves and batch updates within it succeed or fail
// together and are announced once. A nested call simply joins the outer run. Any exception, not
// only a StoreError, rolls back the transaction and detaches all held objects.
void ManagedObjectContext::performAtomically(const std::function<void()> &work)
{
    if (m_group) {
        work();
        return;
    }
    QSqlDatabase db = database();
    // The write lock is taken up front: what the run reads stays true until it commits,
    // even when another connection (the streak rebuild's) writes meanwhile.
    {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw sqlError(begin.lastError());
    }
    m_group = std::make_unique<Group>(Group { {}, StoreChangesBuilder(timeZone()), std::nullopt, {} });
    try {
        work();
        // A write that failed inside the run fails the run, even when work went on.
        if (m_group->failure)
            throw *m_group->failure;
        if (!db.commit())
            throw sqlError(db.lastError());
    } catch (...) {
        db.rollback();
        m_group.reset();
        // Objects saved inside the run hold values the store no longer has.
        reset();
        throw;
    }
    // Taking the group out ends the run before anyone is notified: a slot that saves then opens
    // its own transaction, and an action passed to afterCommit() runs at once.
    const std::unique_ptr<Group> group = std::move(m_group);
    if (!group->changes.isEmpty()) {
        emit didSave(group->touched);
        emit didChange(group->changes.build());
    }
    // The actions run after the signals, in the order they were added, and also when the run
    // changed nothing. A failed run discards them with its group.
    for (const auto &action : std::as_const(group->afterCommit))
        action();
}

void ManagedObjectContext::afterCommit(std::function<void()> action)
{
    if (m_group)
        m_group->afterCommit.append(std::move(action));
    else
        action();
}

// Writes nothing and creates no objects; it emits the same signals as save() for rows given as
// column values in attribute order.
void ManagedObjectContext::announceInserted(const EntityDescription &entity, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return;
    StoreChangesBuilder changes(timeZone());
    for (const QVariantList &columns : rows)
        changes.addRow(entity.kind, columns, entity.idColumn, entity.dateColumn);
    emit didSave({ entity.name });
    emit didChange(changes.build());
}

// Returns held objects to their last committed values and keeps them held. Objects waiting for
// insertion leave the context but keep their values.
void ManagedObjectContext::rollback()
{
    for (const auto &object : std::as_const(m_inserted))
        object->m_inContext = false;
    m_inserted.clear();
    for (const auto &objects : std::as_const(m_registered)) {
        for (const auto &object : objects) {
            object->m_deleted = false;
            if (object->values() != object->m_committed) {
                object->setValues(object->m_committed);
                // The snapshot is read back from the object, so that the next comparison finds no
                // difference even if setting a value changed its form.
                object->m_committed = object->values();
            }
        }
    }
}

// Detaches every object, while callers that still hold one keep its values. Raising the generation
// also makes deleteObject() ignore untracked objects read earlier, whose pk may no longer match a
// row.
void ManagedObjectContext::reset()
{
    ++m_generation;
    for (const auto &object : std::as_const(m_inserted))
        object->m_inContext = false;
    m_inserted.clear();
    for (const auto &objects : std::as_const(m_registered)) {
        for (const auto &object : objects) {
            object->m_inContext = false;
            object->m_deleted = false;
            object->m_pk = -1;
        }
    }
    m_registered.clear();
}

// Sets one attribute on all matching rows directly in the table, without loading them, and then
// adjusts the objects held for those rows. Returns the number of rows matched, including those
// that already had the value.
int ManagedObjectContext::batchUpdate(const QString &entityName, const QString &attribute,
    const QVariant &value, const QList<Condition> &conditions)
{
    const EntityDescription &entity = describe(entityName);
    const int index = entity.indexOf(attribute);
    if (index < 0)
        throw StoreError(QStringLiteral("Store"), 1, QStringLiteral("Unknown attribute ") + attribute);
    const QVariant column = StoreValue::toColumn(entity.attributes.at(index).type, value);

    QVariantList bindings;
    const QString where = whereClause(entity, conditions, bindings);
    if (m_writeGuard)
        m_writeGuard();
    QSqlDatabase db = database();
    const bool grouped = m_group != nullptr;
    if (!grouped && !db.transaction())
        throw sqlError(db.lastError());
    if (m_writeStarted)
        m_writeStarted();
    QList<qint64> keys;
    StoreChangesBuilder ownChanges(timeZone());
    StoreChangesBuilder &changes = grouped ? m_group->changes : ownChanges;
    try {
        // The id and date of each row, for what the change touched.
        QString keyColumns = QStringLiteral("\"pk\"");
        // NULL fills in for an entity without an id or date column, so the id is always at
        // position 1 and the date at position 2.
        for (const int index : { entity.idColumn, entity.dateColumn })
            keyColumns += QLatin1String(", ")
                + (index < 0 ? QStringLiteral("NULL") : quotedIdentifier(entity.attributes.at(index).name));
        // The rows are read before the update, since the update may change the very attribute the
        // conditions test and the same WHERE would then miss them.
        QSqlQuery &select = prepared(QLatin1String("SELECT ") + keyColumns + QLatin1String(" FROM ")
            + quotedIdentifier(entity.name) + where);
        for (int i = 0; i < bindings.size(); ++i)
            select.bindValue(i, bindings.at(i));
        if (!select.exec())
            throw sqlError(select.lastError());
        while (select.next()) {
            keys.append(select.value(0).toLongLong());
            changes.addRow(entity.kind, select.value(1), select.value(2));
        }
        select.finish();

        QSqlQuery &update = prepared(QLatin1String("UPDATE ") + quotedIdentifier(entity.name)
            + QLatin1String(" SET ") + quotedIdentifier(attribute) + QLatin1String(" = ?") + where);
        // The new value takes position 0, so each condition value moves up by one.
        update.bindValue(0, column);
        for (int i = 0; i < bindings.size(); ++i)
            update.bindValue(i + 1, bindings.at(i));
        if (!update.exec())
            throw sqlError(update.lastError());
        if (!grouped && !db.commit())
            throw sqlError(db.lastError());
    } catch (const StoreError &error) {
        if (grouped)
            m_group->failure = error;
        else
            db.rollback();
        throw;
    }

    // Bring held objects up to date; an unsaved edit of the same attribute wins.
    const auto &registered = m_registered.value(entity.name);
    for (const qint64 pk : std::as_const(keys)) {
        const auto object = registered.value(pk);
        if (!object)
            continue;
        QVariantList current = object->values();
        // With a committed value of 1 and a batch value of 5, an unedited object becomes 5. One
        // edited to 3 keeps 3 while its committed value becomes 5, so it still counts as changed
        // and the next save() writes 3.
        if (current.at(index) == object->m_committed.at(index)) {
            current[index] = column;
            object->setValues(current);
        }
        object->m_committed[index] = column;
    }
    if (grouped) {
        if (!keys.isEmpty() && !m_group->touched.contains(entity.name))
            m_group->touched.append(entity.name);
    } else if (!keys.isEmpty()) {
        emit didSave({ entity.name });
        emit didChange(changes.build());
    }
    return keys.size();
}

// Lets go of objects nobody else uses: a use count of 1 means that only m_registered refers to
// them. Objects with unsaved changes stay, because dropping them would lose the edit or the
// pending delete.
void ManagedObjectContext::prune()
{
    for (auto it = m_registered.begin(); it != m_registered.end(); ++it) {
        for (auto object = it.value().begin(); object != it.value().end();) {
            if (object->use_count() == 1 && !(*object)->hasChanges()) {
                (*object)->m_inContext = false;
                (*object)->m_pk = -1;
                object = it.value().erase(object);
            } else {
                ++object;
            }
        }
    }
}
