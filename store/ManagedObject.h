#pragma once

#include "store/StoreChanges.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

class RowReader;

// How one attribute is kept in its SQLite column.
enum class AttributeType { Text, Date, Uuid, Int32, Double, Boolean, Binary };

struct AttributeDescription
{
    QString name;
    AttributeType type;
    // What a new row holds (numbers and flags only): the column's default, and what a
    // stored value that is not a number reads as. Invalid for columns without one.
    QVariant defaultValue;
    // The store version that first had this column. A column added after the first is
    // optional: a store of an earlier version lacks it, and opening that store adds it,
    // empty (or at its default) in every row it already holds.
    int since = 1;
};

// A table or column name as SQL writes an identifier: in double quotes. Names come from
// the entity tables, never from input.
inline QString quotedIdentifier(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The name of an entity (its table), its kind and its attributes (its columns) in model
// order. The "id" and "date" columns, where an entity has them, name what a change
// touched.
struct EntityDescription
{
    QString name;
    EntityKind kind = EntityKind::food;
    QList<AttributeDescription> attributes;
    int idColumn = -1;
    int dateColumn = -1;
    // The store version that first had this table; a store of an earlier version gets it
    // when it is opened.
    int since = 1;

    EntityDescription() = default;
    EntityDescription(QString name, EntityKind kind, QList<AttributeDescription> attributes);

    int indexOf(const QString &attribute) const;
    AttributeType typeOf(const QString &attribute) const;
};

// Conversions between attribute values and their column values. Absent values are
// NULL; UUIDs are upper-case text; dates are milliseconds since the epoch (UTC), so
// they sort and compare as numbers.
namespace StoreValue {
QString uuidText(const QUuid &id);
QVariant fromUuid(const std::optional<QUuid> &id);
QVariant fromDate(const std::optional<QDateTime> &date);
QVariant fromText(const std::optional<QString> &text);
QVariant fromInt32(qint32 value);
QVariant fromDouble(double value);
QVariant fromBool(bool value);

std::optional<QUuid> toUuid(const QVariant &column);
// A UUID column as SQLite keeps it (UTF-8): the stored form (36 hex digits and dashes) is
// read by hand; any other text as toUuid reads it.
std::optional<QUuid> uuidFromUtf8(QByteArrayView text);
// A whole number bounded to the 32-bit range, as toInt32 reads it.
qint32 boundedInt32(qint64 value);
std::optional<QDateTime> toDate(const QVariant &column);
std::optional<QString> toText(const QVariant &column);
qint32 toInt32(const QVariant &column);
double toDouble(const QVariant &column, double fallback = 0);
bool toBool(const QVariant &column, bool fallback = false);

// The column value of an attribute value given in its record form (QUuid, QDateTime,
// QString, a number, bool, QByteArray); used to bind fetch conditions.
QVariant toColumn(AttributeType type, const QVariant &value);

// Narrows a whole number to a 32-bit column. Out of range values are clamped, never
// wrapped, and one line names the attribute.
qint32 clampToInt32(qint64 value, const char *attribute);
} // namespace StoreValue

// One row of an entity. Subclasses keep the attributes as plain fields. An object the
// context tracks (inserted, or fetched for editing) keeps the column values it was last
// saved with, and the context compares them with the current ones to know what to write;
// an object fetched only for reading keeps nothing beside its fields.
class ManagedObject
{
public:
    virtual ~ManagedObject() = default;
    virtual const EntityDescription &entity() const = 0;
    // Column values in the entity's attribute order.
    virtual QVariantList values() const = 0;
    virtual void setValues(const QVariantList &columns) = 0;
    // Every attribute from a fetched row (columns in the entity's attribute order).
    virtual void readRow(const RowReader &reader) = 0;

    bool isInserted() const { return m_pk < 0 && m_inContext; }
    bool isDeleted() const { return m_deleted; }
    bool isUpdated() const { return m_pk >= 0 && m_inContext && !m_deleted && values() != m_committed; }
    bool hasChanges() const { return isInserted() || isDeleted() || isUpdated(); }

private:
    friend class ManagedObjectContext;
    qint64 m_pk = -1;
    // The context that read the row and its generation then: a row read before a reset
    // (a wipe) no longer names a row it may delete.
    const void *m_readBy = nullptr;
    quint64 m_generation = 0;
    bool m_inContext = false;
    bool m_deleted = false;
    QVariantList m_committed;
};

// One condition of a fetch on an attribute. An Equal condition on an absent value
// matches NULL columns.
struct Condition
{
    enum Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    QString attribute;
    Op op = Equal;
    QVariant value;
};

struct SortDescriptor
{
    QString attribute;
    bool ascending = true;
};

// What to fetch: an entity, conditions that must all hold, an order and a limit.
struct FetchRequest
{
    QString entityName;
    QList<Condition> conditions;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;

    FetchRequest &where(const QString &attribute, const QVariant &value, Condition::Op op = Condition::Equal)
    {
        conditions.append({ attribute, op, value });
        return *this;
    }
    FetchRequest &sortedBy(const QString &attribute, bool ascending = true)
    {
        sortDescriptors.append({ attribute, ascending });
        return *this;
    }
    FetchRequest &limit(int count)
    {
        fetchLimit = count;
        return *this;
    }
};
