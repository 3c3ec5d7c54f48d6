#include "store/RowReader.h"

#include <sqlite3.h>

StoredValue RowReader::value(int column) const
{
    return StoredValue(sqlite3_column_value(m_statement, column + m_offset));
}

StoredValue::Type StoredValue::type() const
{
    return Type(sqlite3_value_type(m_value));
}

qint64 StoredValue::integer() const
{
    return sqlite3_value_int64(m_value);
}

double StoredValue::real() const
{
    return sqlite3_value_double(m_value);
}

QByteArrayView StoredValue::utf8() const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(m_value));
    return QByteArrayView(text, sqlite3_value_bytes(m_value));
}

QString StoredValue::text() const
{
    return QString::fromUtf8(utf8());
}

QByteArray StoredValue::blob() const
{
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(m_value));
    return QByteArray(bytes, sqlite3_value_bytes(m_value));
}

QByteArrayView StoredValue::blobView() const
{
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(m_value));
    return QByteArrayView(bytes, sqlite3_value_bytes(m_value));
}

QVariant StoredValue::variant() const
{
    switch (type()) {
    case Type::Integer:
        return qlonglong(integer());
    case Type::Float:
        return real();
    case Type::Null:
        return QVariant(QMetaType::fromType<QString>());
    case Type::Blob:
        return blob();
    case Type::Text:
        break;
    }
    return text();
}
