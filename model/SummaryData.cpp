#include "model/SummaryData.h"

#include "model/DayFigures.h"
#include "model/RecordCoding.h"

#include <QStringList>

QJsonObject SummaryData::toJson() const
{
    QJsonObject o;
#define BRIVO_SUMMARY_WRITE(name) o.insert(QStringLiteral(#name), name);
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_WRITE)
#undef BRIVO_SUMMARY_WRITE
    if (averageHealthScore)
        o.insert(QStringLiteral("averageHealthScore"), *averageHealthScore);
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
#define BRIVO_SUMMARY_READ(name)                                                                             \
    if (!RecordCoding::assign(Coding::readInt(o, QStringLiteral(#name), path, error), s.name))               \
        return std::nullopt;
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_READ)
#undef BRIVO_SUMMARY_READ
    const auto average = Coding::readOptionalInt(o, QStringLiteral("averageHealthScore"), path, error);
    if (!average)
        return std::nullopt;
    s.averageHealthScore = *average;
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
#define BRIVO_SUMMARY_FROM_MAP(name) s.name = DayFigures::figureFromQml(map.value(QStringLiteral(#name)));
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_FROM_MAP)
#undef BRIVO_SUMMARY_FROM_MAP
    const QVariant average = map.value(QStringLiteral("averageHealthScore"));
    if (average.isValid() && !average.isNull())
        s.averageHealthScore = DayFigures::figureFromQml(average);
    return s;
}

char *toString(const SummaryData &summary)
{
    QStringList parts;
#define BRIVO_SUMMARY_DESCRIBE(name) parts.append(QStringLiteral(#name " ") + QString::number(summary.name));
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_DESCRIBE)
#undef BRIVO_SUMMARY_DESCRIBE
    parts.append(QStringLiteral("averageHealthScore ")
        + (summary.averageHealthScore ? QString::number(*summary.averageHealthScore)
                                      : QStringLiteral("none")));
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}
