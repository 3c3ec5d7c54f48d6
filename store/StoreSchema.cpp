#include "store/StoreSchema.h"

#include "store/Persistence.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Text:
    case AttributeType::Uuid:
        return QStringLiteral("TEXT");
    case AttributeType::Date:
    case AttributeType::Int32:
    case AttributeType::Boolean:
        return QStringLiteral("INTEGER");
    case AttributeType::Double:
        return QStringLiteral("REAL");
    case AttributeType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// Numbers and flags hold their new-row value as the column default; a column added later
// gives the rows already there that value too.
QString columnDefinition(const AttributeDescription &attribute)
{
    QString definition = quotedIdentifier(attribute.name) + QLatin1Char(' ') + columnType(attribute.type);
    if (attribute.defaultValue.isValid())
        definition += QStringLiteral(" NOT NULL DEFAULT ") + attribute.defaultValue.toString();
    return definition;
}

QString createTable(const EntityDescription &table, int upTo)
{
    QStringList columns { QStringLiteral("\"pk\" INTEGER PRIMARY KEY") };
    for (const auto &attribute : table.attributes)
        if (attribute.since <= upTo)
            columns.append(columnDefinition(attribute));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quotedIdentifier(table.name), columns.join(QLatin1String(", ")));
}

const EntityDescription *tableNamed(const QList<EntityDescription> &tables, const QString &name)
{
    for (const auto &table : tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

} // namespace

const StoreSchema &StoreSchema::current()
{
    static const StoreSchema schema = [] {
        StoreSchema made;
        made.version = PersistenceController::schemaVersion;
        for (const auto *entity : PersistenceController::entities())
            made.tables.append(*entity);
        made.indexes = {
            { QStringLiteral("FoodEntity"), QStringLiteral("date") },
            { QStringLiteral("FoodEntity"), QStringLiteral("id") },
            { QStringLiteral("FoodEntity"), QStringLiteral("originalId") },
            { QStringLiteral("SavedFoodEntity"), QStringLiteral("id") },
            { QStringLiteral("SavedFoodEntity"), QStringLiteral("originalId") },
            { QStringLiteral("SavedFoodEntity"), QStringLiteral("bookmarkedDate") },
            { QStringLiteral("ExerciseEntity"), QStringLiteral("date") },
            { QStringLiteral("ExerciseEntity"), QStringLiteral("id") },
            { QStringLiteral("WeightLogEntity"), QStringLiteral("date") },
            { QStringLiteral("StreaksDayEnity"), QStringLiteral("date") },
        };
        return made;
    }();
    return schema;
}

QStringList StoreSchema::createStatements(int upTo) const
{
    upTo = qMin(upTo, version);
    QStringList statements;
    for (const auto &table : tables)
        if (table.since <= upTo)
            statements.append(createTable(table, upTo));
    for (const auto &[table, column] : indexes) {
        const EntityDescription *entity = tableNamed(tables, table);
        const int at = entity ? entity->indexOf(column) : -1;
        if (at >= 0 && entity->since <= upTo && entity->attributes.at(at).since <= upTo)
            statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                  .arg(quotedIdentifier(indexName(table, column)), quotedIdentifier(table),
                                      quotedIdentifier(column)));
    }
    statements.append(QStringLiteral("PRAGMA user_version = %1").arg(upTo));
    return statements;
}

QString StoreSchema::indexName(const QString &table, const QString &column)
{
    return table + QLatin1Char('_') + column;
}

StoreSchema::Standing StoreSchema::standingOf(const QSqlDatabase &db) const
{
    Standing standing;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        standing.read = false;
        standing.error = query.lastError().text();
        return standing;
    }
    standing.storedVersion = query.value(0).toInt();
    query.finish();
    // Version 0 is a store not made yet: it may lack any table, but a table it has holds
    // at least the first version's columns.
    const int had = qMax(standing.storedVersion, 1);
    // Every table's columns in one read: a start pays for one statement, not one a table.
    // SQLite's table names ignore case, as its own lookups do.
    QHash<QString, QSet<QString>> columnsOf;
    if (!query.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, "
                                   "pragma_table_info(m.name) AS p WHERE m.type = 'table'"))) {
        standing.read = false;
        standing.error = query.lastError().text();
        return standing;
    }
    while (query.next())
        columnsOf[query.value(0).toString().toLower()].insert(query.value(1).toString());
    query.finish();
    for (const auto &table : tables) {
        const QSet<QString> columns = columnsOf.value(table.name.toLower());
        QStringList present;
        if (columns.isEmpty()) {
            if (standing.storedVersion > 0 && table.since <= standing.storedVersion
                && standing.missing.isEmpty())
                standing.missing = QStringLiteral("The store has no table %1").arg(table.name);
            standing.tablesToAdd.append(&table);
            standing.present.append(present);
            continue;
        }
        for (const auto &attribute : table.attributes) {
            if (columns.contains(attribute.name))
                present.append(attribute.name);
            else if (attribute.since > had)
                standing.columnsToAdd.append({ &table, attribute });
            else if (standing.missing.isEmpty())
                standing.missing = QStringLiteral("The store's table %1 has no column named %2")
                                       .arg(table.name, attribute.name);
        }
        standing.present.append(present);
    }
    // Every index of this version on the tables and columns the store has: one that is
    // gone is made again with the upgrade, in its transaction.
    QSet<QString> made;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) {
        standing.read = false;
        standing.error = query.lastError().text();
        return standing;
    }
    while (query.next())
        made.insert(query.value(0).toString());
    query.finish();
    for (const auto &[table, column] : indexes) {
        qsizetype at = 0;
        while (at < tables.size() && tables.at(at).name != table)
            ++at;
        // A table or column still to add gets its index with it.
        if (at == tables.size() || !standing.present.at(at).contains(column))
            continue;
        if (!made.contains(indexName(table, column)))
            standing.indexesToAdd.append(indexName(table, column));
    }
    return standing;
}

QStringList StoreSchema::upgradeStatements(const Standing &standing) const
{
    QStringList statements;
    for (const auto *table : standing.tablesToAdd)
        statements.append(createTable(*table, version));
    for (const auto &[table, attribute] : standing.columnsToAdd)
        statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                              .arg(quotedIdentifier(table->name), columnDefinition(attribute)));
    // Indexes and the version: every index of this version, made where it is missing.
    const QStringList made = createStatements(version);
    for (const QString &statement : made)
        if (statement.startsWith(QLatin1String("CREATE INDEX"))
            || statement.startsWith(QLatin1String("PRAGMA")))
            statements.append(statement);
    return statements;
}
