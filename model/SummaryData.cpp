#include "model/SummaryData.h"

#include "model/RecordCoding.h"

namespace {
constexpr std::pair<const char *, qint64 SummaryData::*> kRequired[] = {
    { "burnedCalories", &SummaryData::burnedCalories },
    { "burnedCaloriesByWalking", &SummaryData::burnedCaloriesByWalking },
    { "burnedCaloriesByRunning", &SummaryData::burnedCaloriesByRunning },
    { "burnedCaloriesByWorkingout", &SummaryData::burnedCaloriesByWorkingout },
    { "totalCalories", &SummaryData::totalCalories },
    { "totalProtein", &SummaryData::totalProtein },
    { "totalCarbs", &SummaryData::totalCarbs },
    { "totalFats", &SummaryData::totalFats },
};
} // namespace

QJsonObject SummaryData::toJson() const
{
    QJsonObject o;
    for (const auto &[key, field] : kRequired)
        o.insert(QString::fromLatin1(key), this->*field);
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
    for (const auto &[key, field] : kRequired) {
        const auto number = Coding::readInt(o, QString::fromLatin1(key), path, error);
        if (!number)
            return std::nullopt;
        s.*field = *number;
    }
    const auto average = Coding::readOptionalInt(o, QStringLiteral("averageHealthScore"), path, error);
    if (!average)
        return std::nullopt;
    s.averageHealthScore = *average;
    return s;
}
