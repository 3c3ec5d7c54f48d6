#pragma once

#include "model/JsonCoding.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The totals a day's figures are made from, one row each with its type: the record's
// fields, its JSON keys (the field names), its properties for QML and its printer follow
// from this table. A whole total is required in JSON and counts 0 when QML leaves it out;
// an optional one is written only when present, may be missing when read, and reads as
// null in QML when absent.
// X(Type, name)
// clang-format off
#define BRIVO_SUMMARY_TOTALS(X) \
    X(qint64, burnedCalories) /* all exercises plus the estimate from steps */ \
    X(qint64, burnedCaloriesByWalking) /* from the step count */ \
    X(qint64, burnedCaloriesByRunning) \
    X(qint64, burnedCaloriesByWorkingout) \
    X(qint64, totalCalories) \
    X(qint64, totalProtein) \
    X(qint64, totalCarbs) \
    X(qint64, totalFats) \
    X(std::optional<qint64>, averageHealthScore) /* absent when no food of the day has a score */
// clang-format on

// The totals of one day that the home page shows: whole numbers, and the average health
// score of the day's foods. QML reads the totals as numbers and the score as a number or
// null.
struct SummaryData
{
    Q_GADGET
    QML_VALUE_TYPE(summaryData)
#define BRIVO_SUMMARY_PROPERTY(Type, name) Q_PROPERTY(QVariant name READ name##ForQml)
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_PROPERTY)
#undef BRIVO_SUMMARY_PROPERTY

public:
#define BRIVO_SUMMARY_FIELD(Type, name) Type name {};
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_FIELD)
#undef BRIVO_SUMMARY_FIELD

    // Keys are the field names; optional totals only when present, the rest required.
    QJsonObject toJson() const;
    static std::optional<SummaryData> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});
    // The totals QML hands over: the value itself, or a map or object with the totals by
    // name (a whole total that is missing counts 0, an optional one is absent); anything
    // else (null) is none.
    static std::optional<SummaryData> fromQml(const QVariant &value);

    bool operator==(const SummaryData &) const = default;

private:
    static QVariant forQml(qint64 total)
    {
        return QVariant(total);
    }
    static QVariant forQml(const std::optional<qint64> &total)
    {
        return total ? QVariant(*total) : QVariant();
    }
#define BRIVO_SUMMARY_READER(Type, name)                                                                     \
    QVariant name##ForQml() const                                                                            \
    {                                                                                                        \
        return forQml(name);                                                                                 \
    }
    BRIVO_SUMMARY_TOTALS(BRIVO_SUMMARY_READER)
#undef BRIVO_SUMMARY_READER
};

// What Qt Test prints for a value in a failed comparison: every total by name.
char *toString(const SummaryData &summary);
