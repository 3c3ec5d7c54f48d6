#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

// One column value of a fetched row, read straight from SQLite: the usual column types
// become field values without a QVariant in between. Valid until the statement steps on.
class StoredValue
{
public:
    // SQLite's own type codes.
    enum class Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    explicit StoredValue(sqlite3_value *value)
        : m_value(value)
    {
    }

    Type type() const;
    qint64 integer() const;
    double real() const;
    // Text as SQLite keeps it (UTF-8).
    QByteArrayView utf8() const;
    QString text() const;
    QByteArray blob() const;
    // A blob's bytes where SQLite keeps them (null for an empty blob).
    QByteArrayView blobView() const;
    // The value as Qt's SQLite driver would give it: what an unusual column (text in a number
    // column, a number in a text column) is converted from, so such rows read as before.
    QVariant variant() const;

private:
    sqlite3_value *m_value;
};

// The current row of a statement on the store's connection. Columns are counted from the
// first attribute (offset columns before it are skipped). The connection belongs to one
// thread, so a column's value is taken once and read without SQLite's per-call locking.
class RowReader
{
public:
    RowReader(sqlite3_stmt *statement, int offset)
        : m_statement(statement)
        , m_offset(offset)
    {
    }

    StoredValue value(int column) const;

private:
    sqlite3_stmt *m_statement;
    int m_offset;
};
