#include "store/ManagedObject.h"

#include "model/JsonCoding.h"
#include "store/StoreLog.h"

#include <limits>

EntityDescription::EntityDescription(QString name, EntityKind kind, QList<AttributeDescription> attributes)
    : name(std::move(name))
    , kind(kind)
    , attributes(std::move(attributes))
    , idColumn(indexOf(QStringLiteral("id")))
    , dateColumn(indexOf(QStringLiteral("date")))
{
}

int EntityDescription::indexOf(const QString &attribute) const
{
    for (int i = 0; i < attributes.size(); ++i) {
        if (attributes.at(i).name == attribute)
            return i;
    }
    return -1;
}

AttributeType EntityDescription::typeOf(const QString &attribute) const
{
    const int index = indexOf(attribute);
    return index < 0 ? AttributeType::Text : attributes.at(index).type;
}

namespace StoreValue {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QVariant fromUuid(const std::optional<QUuid> &id)
{
    if (!id)
        return QVariant(QMetaType::fromType<QString>());
    return uuidText(*id);
}

QVariant fromDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QVariant(QMetaType::fromType<qlonglong>());
    return qlonglong(date->toMSecsSinceEpoch());
}

QVariant fromText(const std::optional<QString> &text)
{
    if (!text)
        return QVariant(QMetaType::fromType<QString>());
    // A present empty text stays present: bind a non-null empty string.
    return text->isNull() ? QVariant(QStringLiteral("")) : QVariant(*text);
}

QVariant fromInt32(qint32 value)
{
    return qlonglong(value);
}

QVariant fromDouble(double value)
{
    return value;
}

QVariant fromBool(bool value)
{
    return qlonglong(value ? 1 : 0);
}

std::optional<QUuid> toUuid(const QVariant &column)
{
    if (column.isNull())
        return std::nullopt;
    return Coding::uuidFromText(column.toString());
}

std::optional<QDateTime> toDate(const QVariant &column)
{
    if (column.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong ms = column.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<QString> toText(const QVariant &column)
{
    if (column.isNull())
        return std::nullopt;
    return column.toString();
}

qint32 toInt32(const QVariant &column)
{
    return qint32(qBound(qlonglong(std::numeric_limits<qint32>::min()), column.toLongLong(),
        qlonglong(std::numeric_limits<qint32>::max())));
}

double toDouble(const QVariant &column, double fallback)
{
    bool ok = false;
    const double value = column.toDouble(&ok);
    return ok ? value : fallback;
}

bool toBool(const QVariant &column, bool fallback)
{
    if (column.isNull())
        return fallback;
    return column.toLongLong() != 0;
}

QVariant toColumn(AttributeType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case AttributeType::Uuid:
        return value.metaType() == QMetaType::fromType<QUuid>() ? uuidText(value.toUuid())
                                                                : value.toString().toUpper();
    case AttributeType::Date:
        return value.metaType() == QMetaType::fromType<QDateTime>() ? fromDate(value.toDateTime())
                                                                    : QVariant(value.toLongLong());
    case AttributeType::Boolean:
        return fromBool(value.toBool());
    case AttributeType::Int32:
        return qlonglong(value.toLongLong());
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Text:
        return value.toString();
    case AttributeType::Binary:
        return value.toByteArray();
    }
    return value;
}

qint32 clampToInt32(qint64 value, const char *attribute)
{
    constexpr qint64 low = std::numeric_limits<qint32>::min();
    constexpr qint64 high = std::numeric_limits<qint32>::max();
    if (value >= low && value <= high)
        return qint32(value);
    const qint32 clamped = qint32(value < low ? low : high);
    qCWarning(lcStore).noquote() << QStringLiteral("⚠️ %1 %2 is outside the 32-bit range, stored as %3")
                                        .arg(QLatin1String(attribute))
                                        .arg(value)
                                        .arg(clamped);
    return clamped;
}

} // namespace StoreValue
