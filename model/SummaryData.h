#pragma once

#include "model/JsonCoding.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The totals a day's figures are made from, one row each: the record's fields, its JSON
// keys (the field names), its properties for QML and its printer follow from this table.
// X(name)
// clang-format off
#define BRIVO_SUMMARY_TOTALS(X) \
    X(burnedCalories) /* all exercises plus the estimate from steps */ \
    X(burnedCaloriesByWalking) /* from the step count */ \
    X(burnedCaloriesByRunning) \
    X(burnedCaloriesByWorkingout) \
    X(totalCalories) \
    X(totalProtein) \
    X(totalCarbs) \
    X(totalFats)
// clang-format on

// The totals of one day that the home page shows: whole numbers, and the average health
// score of the day's foods. QML reads the totals as numbers and the score as a number or
// null.
struct SummaryData
{
    Q_GADGET
    QML_VALUE_TYPE(summaryData)
#define BRIVO_SUMMARY_PROPERTY(name) Q_PROPERTY(qint64 name MEMBER name)
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_PROPERTY)
#undef BRIVO_SUMMARY_PROPERTY
    Q_PROPERTY(QVariant averageHealthScore READ averageHealthScoreForQml)

public:
#define BRIVO_SUMMARY_FIELD(name) qint64 name = 0;
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_FIELD)
#undef BRIVO_SUMMARY_FIELD
    std::optional<qint64> averageHealthScore {}; // absent when no food of the day has a score

    // Keys are the field names; "averageHealthScore" only when present, the rest required.
    QJsonObject toJson() const;
    static std::optional<SummaryData> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});
    // The totals QML hands over: the value itself, or a map or object with the totals by
    // name (what is missing counts 0); anything else (null) is none.
    static std::optional<SummaryData> fromQml(const QVariant &value);

    bool operator==(const SummaryData &) const = default;

private:
    QVariant averageHealthScoreForQml() const
    {
        return averageHealthScore ? QVariant(*averageHealthScore) : QVariant();
    }
};

// What Qt Test prints for a value in a failed comparison: every total by name.
char *toString(const SummaryData &summary);
