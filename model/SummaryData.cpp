/*
 * Moves a day's totals between the record, JSON, QML and printed text. Each conversion expands the
 * BRIVO_SUMMARY_TOTALS table with its own macro, and the field's type picks the overload of write,
 * read, readQml or describe. A new row of an existing type needs no change here, while a new type
 * needs an overload of each.
 */
#include "model/SummaryData.h"

#include "model/DayFigures.h"
#include "model/RecordCoding.h"

#include <QStringList>

namespace {
// One total of each type: to and from JSON, from QML, and in words.
void write(QJsonObject &o, const QString &key, qint64 total)
{
    o.insert(key, total);
}
void write(QJsonObject &o, const QString &key, const std::optional<qint64> &total)
{
    if (total)
        o.insert(key, *total);
}

bool read(const QJsonObject &o, const QString &key, const QString &path, DecodingError *error, qint64 &into)
{
    return RecordCoding::assign(Coding::readInt(o, key, path, error), into);
}
bool read(const QJsonObject &o, const QString &key, const QString &path, DecodingError *error,
    std::optional<qint64> &into)
{
    return RecordCoding::assign(Coding::readOptionalInt(o, key, path, error), into);
}

void readQml(const QVariant &value, qint64 &into)
{
    into = DayFigures::figureFromQml(value);
}
// A missing or null value leaves the field untouched, which means absent in the fresh record that
// fromQml fills.
void readQml(const QVariant &value, std::optional<qint64> &into)
{
    if (value.isValid() && !value.isNull())
        into = DayFigures::figureFromQml(value);
}

QString describe(qint64 total)
{
    return QString::number(total);
}
QString describe(const std::optional<qint64> &total)
{
    return total ? QString::number(*total) : QStringLiteral("none");
}
} // namespace

QJsonObject SummaryData::toJson() const
{
    QJsonObject o;
// #name turns the field name into the JSON key, so renaming a row in the table also renames its
// key.
#define BRIVO_SUMMARY_WRITE(Type, name) write(o, QStringLiteral(#name), name);
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_WRITE)
#undef BRIVO_SUMMARY_WRITE
    return o;
}

std::optional<SummaryData> SummaryData::fromJson(
    const QJsonValue &value, DecodingError *error, const QString &path)
{
    const auto object = RecordCoding::asObject(value, path, error);
    if (!object)
        return std::nullopt;
    const QJsonObject &o = *object;
    SummaryData s;
// The return sits inside the macro, so the first total that fails to read ends fromJson with that
// read's error.
#define BRIVO_SUMMARY_READ(Type, name)                                                                       \
    if (!read(o, QStringLiteral(#name), path, error, s.name))                                                \
        return std::nullopt;
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_READ)
#undef BRIVO_SUMMARY_READ
    return s;
}

std::optional<SummaryData> SummaryData::fromQml(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<SummaryData>())
        return value.value<SummaryData>();
    // A JavaScript object arrives as a map, or as a script value that converts to one.
    if (!value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    SummaryData s;
// A name missing from the map gives an invalid QVariant, which readQml handles according to the
// field's type.
#define BRIVO_SUMMARY_FROM_MAP(Type, name) readQml(map.value(QStringLiteral(#name)), s.name);
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_FROM_MAP)
#undef BRIVO_SUMMARY_FROM_MAP
    return s;
}

// qstrdup allocates the text, so the caller must free it with delete[]. A default summary begins
// "burnedCalories 0" and ends "averageHealthScore none".
char *toString(const SummaryData &summary)
{
    QStringList parts;
#define BRIVO_SUMMARY_DESCRIBE(Type, name) parts.append(QStringLiteral(#name " ") + describe(summary.name));
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_DESCRIBE)
#undef BRIVO_SUMMARY_DESCRIBE
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}
