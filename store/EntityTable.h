#pragma once

#include "store/ManagedObject.h"
#include "store/RowReader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <type_traits>
#include <utility>

// How a field type of a stored row is kept in its column. The type of a column follows
// from the field that holds it, so a column is declared by naming its field only.
// fromRow reads the usual column type straight from the row and hands anything else to
// fromColumn, so both give the same field for the same stored value.
template<class Field> struct ColumnTraits;

template<> struct ColumnTraits<std::optional<QString>>
{
    static constexpr AttributeType type = AttributeType::Text;
    static QVariant toColumn(const std::optional<QString> &value) { return StoreValue::fromText(value); }
    static std::optional<QString> fromColumn(const QVariant &column, const std::optional<QString> &)
    {
        return StoreValue::toText(column);
    }
    static std::optional<QString> fromRow(const StoredValue &value, const std::optional<QString> &)
    {
        switch (value.type()) {
        case StoredValue::Type::Null:
            return std::nullopt;
        case StoredValue::Type::Text:
            return value.text();
        default:
            return StoreValue::toText(value.variant());
        }
    }
};

template<> struct ColumnTraits<std::optional<QDateTime>>
{
    static constexpr AttributeType type = AttributeType::Date;
    static QVariant toColumn(const std::optional<QDateTime> &value) { return StoreValue::fromDate(value); }
    static std::optional<QDateTime> fromColumn(const QVariant &column, const std::optional<QDateTime> &)
    {
        return StoreValue::toDate(column);
    }
    static std::optional<QDateTime> fromRow(const StoredValue &value, const std::optional<QDateTime> &)
    {
        if (value.type() == StoredValue::Type::Integer)
            return QDateTime::fromMSecsSinceEpoch(value.integer(), Qt::UTC);
        return StoreValue::toDate(value.variant());
    }
};

template<> struct ColumnTraits<std::optional<QUuid>>
{
    static constexpr AttributeType type = AttributeType::Uuid;
    static QVariant toColumn(const std::optional<QUuid> &value) { return StoreValue::fromUuid(value); }
    static std::optional<QUuid> fromColumn(const QVariant &column, const std::optional<QUuid> &)
    {
        return StoreValue::toUuid(column);
    }
    static std::optional<QUuid> fromRow(const StoredValue &value, const std::optional<QUuid> &)
    {
        if (value.type() == StoredValue::Type::Text)
            return StoreValue::uuidFromUtf8(value.utf8());
        return StoreValue::toUuid(value.variant());
    }
};

template<> struct ColumnTraits<qint32>
{
    static constexpr AttributeType type = AttributeType::Int32;
    static QVariant toColumn(qint32 value) { return StoreValue::fromInt32(value); }
    static qint32 fromColumn(const QVariant &column, qint32) { return StoreValue::toInt32(column); }
    static qint32 fromRow(const StoredValue &value, qint32)
    {
        if (value.type() == StoredValue::Type::Integer)
            return StoreValue::boundedInt32(value.integer());
        return StoreValue::toInt32(value.variant());
    }
};

template<> struct ColumnTraits<double>
{
    static constexpr AttributeType type = AttributeType::Double;
    static QVariant toColumn(double value) { return StoreValue::fromDouble(value); }
    static double fromColumn(const QVariant &column, double fresh)
    {
        return StoreValue::toDouble(column, fresh);
    }
    static double fromRow(const StoredValue &value, double fresh)
    {
        switch (value.type()) {
        case StoredValue::Type::Float:
            return value.real();
        case StoredValue::Type::Integer:
            return double(value.integer());
        default:
            return StoreValue::toDouble(value.variant(), fresh);
        }
    }
};

template<> struct ColumnTraits<bool>
{
    static constexpr AttributeType type = AttributeType::Boolean;
    static QVariant toColumn(bool value) { return StoreValue::fromBool(value); }
    static bool fromColumn(const QVariant &column, bool fresh) { return StoreValue::toBool(column, fresh); }
    static bool fromRow(const StoredValue &value, bool fresh)
    {
        if (value.type() == StoredValue::Type::Integer)
            return value.integer() != 0;
        return StoreValue::toBool(value.variant(), fresh);
    }
};

// Bytes (the ingredient list): whatever the column holds is kept as read, so readers can
// tell "absent" from "not bytes"; absent is a NULL blob.
template<> struct ColumnTraits<QVariant>
{
    static constexpr AttributeType type = AttributeType::Binary;
    static QVariant toColumn(const QVariant &value)
    {
        return value.isValid() ? value : QVariant(QMetaType::fromType<QByteArray>());
    }
    static QVariant fromColumn(const QVariant &column, const QVariant &)
    {
        return column.isNull() ? QVariant() : column;
    }
    static QVariant fromRow(const StoredValue &value, const QVariant &fresh)
    {
        switch (value.type()) {
        case StoredValue::Type::Blob:
            return value.blob();
        case StoredValue::Type::Null:
            return QVariant();
        default:
            return fromColumn(value.variant(), fresh);
        }
    }
};

// One column of a stored row: its description and how its field is read and written.
template<class Row> struct Column
{
    AttributeDescription attribute;
    QVariant (*read)(const Row &row);
    void (*write)(Row &row, const QVariant &column);
    // Reads the field from column i of a fetched row.
    void (*readRow)(Row &row, const RowReader &reader, int i);
};

namespace EntityTableDetail {

// The value a field has in a new row.
template<class Row, auto Member> const auto &fresh()
{
    static const auto value = Row().*Member;
    return value;
}

template<class Field> QVariant schemaDefault(const Field &fresh)
{
    if constexpr (std::is_same_v<Field, bool>)
        return qlonglong(fresh ? 1 : 0);
    else if constexpr (std::is_arithmetic_v<Field>)
        return fresh;
    else
        return QVariant();
}

} // namespace EntityTableDetail

// The column of Row named name, held by the field Member.
// since: the store version that added the column (see AttributeDescription::since).
template<class Row, auto Member> Column<Row> storedColumn(const QString &name, int since = 1)
{
    using Field = std::remove_cvref_t<decltype(std::declval<Row &>().*Member)>;
    using Traits = ColumnTraits<Field>;
    return { { name, Traits::type, EntityTableDetail::schemaDefault(EntityTableDetail::fresh<Row, Member>()),
                 since },
        [](const Row &row) { return Traits::toColumn(row.*Member); },
        [](Row &row, const QVariant &column) {
            row.*Member = Traits::fromColumn(column, EntityTableDetail::fresh<Row, Member>());
        },
        [](Row &row, const RowReader &reader, int i) {
            row.*Member = Traits::fromRow(reader.value(i), EntityTableDetail::fresh<Row, Member>());
        } };
}

// A column whose name is its field's name.
#define BRIVO_COLUMN(Row, field) storedColumn<Row, &Row::field>(QStringLiteral(#field))
// A column added by store version `version`: optional, stores of earlier versions get it
// when opened.
#define BRIVO_COLUMN_ADDED_IN(Row, field, version)                                                           \
    storedColumn<Row, &Row::field>(QStringLiteral(#field), version)

// The table of one entity: its columns in stored order, each declared once with its field.
template<class Row> class EntityTable
{
public:
    // since: the store version that added the table (see EntityDescription::since).
    EntityTable(EntityKind kind, const QString &name, QList<Column<Row>> columns, int since = 1)
        : m_columns(std::move(columns))
    {
        QList<AttributeDescription> attributes;
        attributes.reserve(m_columns.size());
        for (const auto &column : std::as_const(m_columns))
            attributes.append(column.attribute);
        m_description = EntityDescription(name, kind, std::move(attributes));
        m_description.since = since;
    }

    const EntityDescription &description() const { return m_description; }

    QVariantList values(const Row &row) const
    {
        QVariantList result;
        result.reserve(m_columns.size());
        for (const auto &column : m_columns)
            result.append(column.read(row));
        return result;
    }

    // columns holds the values of every column of the table, in its order.
    void setValues(Row &row, const QVariantList &columns) const
    {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            m_columns.at(i).write(row, columns.value(i));
    }

    // Every column of the table from a fetched row, in its order.
    void read(Row &row, const RowReader &reader) const
    {
        const qsizetype count = m_columns.size();
        for (qsizetype i = 0; i < count; ++i)
            m_columns.at(i).readRow(row, reader, int(i));
    }

private:
    QList<Column<Row>> m_columns;
    EntityDescription m_description;
};

// A stored row whose columns come from Row::table().
template<class Row> class StoredRow : public ManagedObject
{
public:
    static const EntityDescription &entityDescription() { return Row::table().description(); }
    static FetchRequest fetchRequest() { return { entityDescription().name }; }
    const EntityDescription &entity() const override { return entityDescription(); }
    QVariantList values() const override { return Row::table().values(static_cast<const Row &>(*this)); }
    void setValues(const QVariantList &columns) override
    {
        Row::table().setValues(static_cast<Row &>(*this), columns);
    }
    void readRow(const RowReader &reader) override { Row::table().read(static_cast<Row &>(*this), reader); }
};
