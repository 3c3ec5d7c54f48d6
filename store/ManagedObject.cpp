/*
 * Describes entities by their columns and converts attribute values to and from the QVariants kept
 * in those columns. Where a value may be absent, it is a null QVariant in the column and an empty
 * optional outside. toColumn reuses the uuid, date and flag conversions, so a fetch condition has
 * the same form as the stored value it is compared with. Whole numbers beyond 32 bits are bounded
 * when narrowed, in clampToInt32 with a warning.
 */
#include "store/ManagedObject.h"

#include "model/JsonCoding.h"
#include "store/StoreLog.h"

#include <array>
#include <limits>

// The two column indexes come last because indexOf searches the attributes member, which must be
// filled by then. Members are initialised in the order the struct declares them, so attributes
// must stay declared before idColumn and dateColumn.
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
    // A typed null: isNull is true, and the metatype still says text.
    if (!id)
        return QVariant(QMetaType::fromType<QString>());
    return uuidText(*id);
}

QVariant fromDate(const std::optional<QDateTime> &date)
{
    // An invalid date has no milliseconds to store, so it becomes null like an absent one.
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
    // Text that is not a whole number gives no date rather than the epoch, since toLongLong
    // returns 0 on failure.
    bool ok = false;
    const qlonglong ms = column.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

namespace {

// Hex digit values by byte, -1 for any other byte.
constexpr std::array<qint8, 256> hexDigits = [] {
    std::array<qint8, 256> table {};
    for (auto &digit : table)
        digit = -1;
    for (int c = 0; c < 10; ++c)
        table['0' + c] = qint8(c);
    for (int c = 0; c < 6; ++c) {
        table['a' + c] = qint8(10 + c);
        table['A' + c] = qint8(10 + c);
    }
    return table;
}();

// Where each byte of a UUID starts in its 36-character text.
constexpr std::array<int, 16> byteStarts { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };

} // namespace

std::optional<QUuid> uuidFromUtf8(QByteArrayView text)
{
    // 8-4-4-4-12 hex digits, either case: the form every id is stored in.
    if (text.size() == 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-') {
        // Read as unsigned, since the bytes index a 256-entry table and a signed char could be
        // negative.
        const auto *chars = reinterpret_cast<const uchar *>(text.data());
        char bytes[16];
        // Collects all digit values: one -1 makes bad negative for good, so a single test after
        // the loop finds any bad digit. The pair "3F" gives 3 and 15, stored as 0x3F.
        int bad = 0;
        for (int i = 0; i < 16; ++i) {
            const int high = hexDigits[chars[byteStarts[i]]];
            const int low = hexDigits[chars[byteStarts[i] + 1]];
            bad |= high | low;
            bytes[i] = char(high << 4 | low);
        }
        if (bad >= 0)
            return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
    }
    return Coding::uuidFromText(QString::fromUtf8(text));
}

qint32 boundedInt32(qint64 value)
{
    return qint32(qBound(
        qint64(std::numeric_limits<qint32>::min()), value, qint64(std::numeric_limits<qint32>::max())));
}

std::optional<QString> toText(const QVariant &column)
{
    if (column.isNull())
        return std::nullopt;
    return column.toString();
}

qint32 toInt32(const QVariant &column)
{
    // NULL or text that is not a number reads as 0, toLongLong's result on failure.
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
    // Any non-zero number is true; text that is not a number converts to 0 and so is false, not
    // fallback.
    return column.toLongLong() != 0;
}

QVariant toColumn(AttributeType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case AttributeType::Uuid:
        // Ids given as text are upper-cased, as uuidText writes them; SQLite by default compares
        // text by case, so a lower-case id would match nothing.
        return value.metaType() == QMetaType::fromType<QUuid>() ? uuidText(value.toUuid())
                                                                : value.toString().toUpper();
    case AttributeType::Date:
        return value.metaType() == QMetaType::fromType<QDateTime>() ? fromDate(value.toDateTime())
                                                                    : QVariant(value.toLongLong());
    case AttributeType::Boolean:
        return fromBool(value.toBool());
    case AttributeType::Int32:
        // Not bounded here: 3000000000 stays as it is, so a condition beyond the 32-bit range
        // compares with its real value.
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
    // 3000000000 is stored as 2147483647 and -3000000000 as -2147483648.
    const qint32 clamped = qint32(value < low ? low : high);
    // The attribute only: its value is the user's (calories, grams, minutes).
    qCWarning(lcStore).noquote() << QStringLiteral(
        "⚠️ %1 is outside the 32-bit range, stored at the %2 limit")
                                        .arg(QLatin1String(attribute),
                                            value < low ? QStringLiteral("lower") : QStringLiteral("upper"));
    return clamped;
}

} // namespace StoreValue
